// The three standard descriptors at start-up. A program started with one of them closed (a
// careless service or cron line, `<&- >&- 2>&-`) would get that number for the first file it
// opens: the customer file would then take the console's report, or a lock file an export to
// standard output. main calls this first, before any file is opened.
#ifndef FRISTWARTE_PLATFORM_STANDARD_DESCRIPTORS_H_
#define FRISTWARTE_PLATFORM_STANDARD_DESCRIPTORS_H_

namespace platform {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is not open (input for reading,
// the outputs for writing), so that what goes there is lost instead of landing in a file. When
// /dev/null cannot be opened the program ends at once with exit code 1 before it touches any
// file of its own (it has no safe place for its lines then).
void OpenMissingStandardDescriptors();

}  // namespace platform

#endif  // FRISTWARTE_PLATFORM_STANDARD_DESCRIPTORS_H_
