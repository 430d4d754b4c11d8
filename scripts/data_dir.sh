# Shared by the run script and its test: where a program started from the checkout keeps its
# data. The program's directory is that of the path it was started by, links not followed, so
# it is started through a link in a data directory of its own, outside the build tree: the
# settings, the customer files and their safety copies go there, and a clean rebuild
# (rm -rf build) leaves them alone.

# fw_start_in_data_dir BUILD DATA ARGS...: links the built program and its help file from BUILD
# into DATA (made when missing; relative links, so that the checkout may move) and starts the
# program through its link there with ARGS.
fw_start_in_data_dir() {
  local build=$1 data=$2 file
  shift 2
  mkdir -p "$data"
  for file in fristwarte fristwarte.HLP; do
    ln -sfn "$(realpath -m --relative-to="$data" "$build/$file")" "$data/$file"
  done
  exec "$data/fristwarte" "$@"
}
