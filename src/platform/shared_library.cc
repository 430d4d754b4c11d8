#include "platform/shared_library.h"

#include <dlfcn.h>

#include <optional>
#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

// The loader's last reason in CP437; a character the code page lacks (a path's, say) becomes
// '?', as the reason is shown, not read back.
std::string LoaderReason(std::string_view fallback) {
  const char* text = dlerror();
  const std::string_view reason = text != nullptr ? std::string_view(text) : fallback;
  if (std::optional<std::string> cp437 = Utf8ToCp437(reason)) return *cp437;
  std::string shown;
  for (char c : reason) shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return shown;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {
  // Each function is bound when the library is opened, so that one the library lacks is found
  // here and not at its first call; the library's symbols stay its own.
  handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) failure_ = LoaderReason("unbekannter Fehler");
}

void* SharedLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr && failure_.empty()) {
    failure_ = LoaderReason(soname_ + ": " + name + " fehlt");
  }
  return address;
}

std::string SharedLibrary::MissingText() const {
  if (loaded()) return "";
  return soname_ + " fehlt (" + failure_ + ")";
}

}  // namespace platform
