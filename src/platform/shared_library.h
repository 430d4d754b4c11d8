// The loading of a shared library at run time, by its soname, and the lookup of its functions:
// the exports and the calendar publishing load the libraries they write with only when they run,
// so that a start that never needs them does not pay for loading them and all they depend on.
// The tables of each library's functions (exchange/ical_library.h, exchange/xlsx_library.h,
// caldav/curl_library.h) are filled through it.
#ifndef FRISTWARTE_PLATFORM_SHARED_LIBRARY_H_
#define FRISTWARTE_PLATFORM_SHARED_LIBRARY_H_

#include <string>
#include <string_view>

namespace platform {

class SharedLibrary {
 public:
  // Opens the library the way the system's loader finds a library the program is linked with
  // (soname such as "libcurl.so.4"). A library that cannot be loaded leaves loaded() false and
  // the loader's reason in failure(). An opened library stays loaded for the program's life, also
  // after this object is gone: the tables keep pointers into it, and a library closed at the end
  // could run its own clean-up after the program's.
  explicit SharedLibrary(std::string soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Puts the address of the function named into *slot, a pointer of the function's own type
  // (a variadic function keeps its variadic type). A function the library lacks sets *slot to
  // nullptr, makes loaded() false and gives the loader's reason in failure(); the first failure
  // is the one kept.
  template <typename Function>
  void Bind(const char* name, Function* slot) {
    *slot = reinterpret_cast<Function>(Symbol(name));
  }

  // Whether the library was opened and every function bound so far was found.
  bool loaded() const { return failure_.empty(); }
  const std::string& soname() const { return soname_; }
  // The loader's reason (CP437), empty while loaded().
  const std::string& failure() const { return failure_; }
  // The line part for an operation that needs the library: "libcurl.so.4 fehlt (<reason>)"
  // (CP437); empty while loaded().
  std::string MissingText() const;

 private:
  void* Symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The table of a library's functions that load fills from the library of soname, on the first
// call for its type, on any thread (a second thread that asks meanwhile waits for it), and kept
// for the program's life; nullptr, with *problem (when given) the loader's text, when it cannot
// be had. load: bool(const char* soname, Table* table, std::string* problem).
template <typename Table>
const Table* LoadedOnce(bool (*load)(const char*, Table*, std::string*), const char* soname,
                        std::string* problem) {
  struct Loaded {
    Table table{};
    std::string problem;
    bool ok = false;
  };
  static const Loaded loaded = [&] {
    Loaded l;
    l.ok = load(soname, &l.table, &l.problem);
    return l;
  }();
  if (!loaded.ok && problem != nullptr) *problem = loaded.problem;
  return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_SHARED_LIBRARY_H_
