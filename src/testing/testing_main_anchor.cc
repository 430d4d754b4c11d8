// Anchors the shared test fakes library; the fakes themselves live in headers.
namespace fwtest {
int TestingLibraryAnchor() { return 0; }
}  // namespace fwtest
