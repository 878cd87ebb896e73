// The saved lists' text format: any text parses into a list of the asked length without
// failing, and what the writer writes reads back as the same list (and writes the same text).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/core/saved_progress.h"

using game::SavedProgress;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the length (the real lists are 1 to 15 long, but any length must do).
  const int length = data[0] % 40;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<int> parsed = SavedProgress::ParseList(text, length);
  if (parsed.size() != static_cast<std::size_t>(length)) fuzz_support::Fail("ParseList gave the wrong length");
  const std::string written = SavedProgress::FormatList(parsed, length);
  if (SavedProgress::ParseList(written, length) != parsed)
    fuzz_support::Fail("list did not survive a write: " + written);
  if (SavedProgress::FormatList(SavedProgress::ParseList(written, length), length) != written)
    fuzz_support::Fail("writing is not stable: " + written);

  // The same bytes as raw ints: every value a writer may be handed comes back.
  std::vector<int> values(text.size() / sizeof(int));
  if (!values.empty()) std::memcpy(values.data(), text.data(), values.size() * sizeof(int));
  const int count = static_cast<int>(values.size());
  if (SavedProgress::ParseList(SavedProgress::FormatList(values, count), count) != values)
    fuzz_support::Fail("int values did not survive a write");
  return 0;
}
