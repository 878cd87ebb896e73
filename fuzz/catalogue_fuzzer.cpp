// The ingredient data file: any text is either accepted or refused with a message naming the
// file, and an accepted one holds exactly the catalogue's ingredients at sane prices.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/core/json_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const bool valid = game::ValidateIngredientText(text, "IngredientData.json", error);
  if (!valid && error.find("IngredientData.json") == std::string::npos)
    fuzz_support::Fail("message names no file: " + error);

  // The loader the running game uses, on the same document.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    if (valid) fuzz_support::Fail("accepted a text that does not parse");
    return 0;
  }
  std::vector<game::STIngredientData> records = {{99, "kept", 0}};
  const bool parsed = game::JsonManager::ParseRecords(document, game::kIngredientDataClass, records, error);
  if (!parsed && records.size() != 1) fuzz_support::Fail("a refused document changed the list");
  if (valid) {
    if (!parsed || records.size() != game::IngredientCatalogueTable().size() + 1)
      fuzz_support::Fail("the check and the loader disagree");
    for (std::size_t i = 1; i < records.size(); ++i) {
      if (records[i]._money < 0 || records[i]._money > game::kMaxIngredientPrice)
        fuzz_support::Fail("price out of range");
      if (records[i]._name != game::IngredientCatalogueTable()[i - 1]._name) fuzz_support::Fail("wrong ingredient");
    }
  }
  return 0;
}
