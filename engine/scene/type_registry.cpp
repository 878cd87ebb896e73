/*
 * Lookups behind the component registry: types by name or C++ type through hash maps, fields and
 * operations by a linear search within their type.
 */
#include "engine/scene/type_registry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

const FieldInfo* TypeInfo::Field(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::Operation(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

// A repeated name throws before anything is changed. The maps point at the heap objects `types_`
// owns, so growth of that vector doesn't disturb them.
void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Splits at the first dot: "A.B.C" looks for operation "B.C" of type "A". `*type` is set once the
// type is found, even if the operation isn't.
const OperationInfo* TypeRegistry::FindOperation(std::string_view qualified, const TypeInfo** type) const {
  const auto dot = qualified.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const TypeInfo* info = Find(qualified.substr(0, dot));
  if (!info) return nullptr;
  if (type) *type = info;
  return info->Operation(qualified.substr(dot + 1));
}

}  // namespace engine
