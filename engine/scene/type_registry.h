#pragma once
// Component types by name, with their fields (read from and written to scene files, copied by
// instantiation) and the operations a button can call. Every type is registered once, at start.
// Cost: lookups are hash-map finds; field access goes through one std::function call.
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_value.h"

namespace engine {

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&)>
      read;  // throws Json errors on a wrong type, FieldRangeError on a bad number
  std::function<Json(const Component&)> write;
  // The value converted once, as a setter for any component of the type: what a template's
  // build plan keeps so that each build sets the value without reading JSON. Throws as `read`.
  std::function<std::function<void(Component&)>(const Json&)> prepare;
};

struct OperationInfo {
  std::string name;
  // `argument` is null for operations without one.
  std::function<void(Component&, const Json& argument)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // For types that read more than plain fields (engine parts with nested settings).
  std::function<void(Component&, const Json&)> readExtra;
  std::function<void(const Component&, Json&)> writeExtra;

  [[nodiscard]] const FieldInfo* Field(std::string_view field) const;
  [[nodiscard]] const OperationInfo* Operation(std::string_view op) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A plain field: any type nlohmann-json converts both ways. Numbers the field's type cannot
  // hold are refused (field_value.h).
  // `member` may be the type's own or one it inherits (state a component holds as a base).
  template <class F, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, F C::*member) {
    return AddField<F>(
        std::move(name), [member](auto& c) -> auto& { return c.*member; }, std::nullopt);
  }
  // A number field that only takes values from `low` to `high` (sizes and counts).
  template <class F, class C>
  requires(std::is_base_of_v<C, T>&& std::is_arithmetic_v<F>) TypeBuilder& Field(std::string name, F C::*member,
                                                                                 FieldBounds<F> bounds) {
    return AddField<F>(
        std::move(name), [member](auto& c) -> auto& { return c.*member; }, std::optional<FieldBounds<F>>(bounds));
  }
  // A field kept inside a member, such as one entry of a table: `at` is a generic lambda that
  // names its place in a component of the type, const or not
  // (`[](auto& s) -> auto& { return s._table[1]; }`). Read and written as a plain field.
  template <class At>
  TypeBuilder& FieldAt(std::string name, At at) {
    using F = std::remove_cvref_t<std::invoke_result_t<At&, T&>>;
    return AddField<F>(std::move(name), at, std::nullopt);
  }
  // A field read and written through the type's own calls, for a value that is more than a
  // member (a text that is translated when shown).
  template <class S, class G>
  TypeBuilder& Property(std::string name, void (T::*set)(S), G (T::*get)() const) {
    using F = std::remove_cvref_t<S>;
    info_.fields.push_back(FieldInfo{
        std::move(name), [set](Component& c, const Json& j) { (static_cast<T&>(c).*set)(ReadFieldValue<F>(j)); },
        [get](const Component& c) { return Json((static_cast<const T&>(c).*get)()); },
        [set](const Json& j) -> std::function<void(Component&)> {
          return [set, value = ReadFieldValue<F>(j)](Component& c) { (static_cast<T&>(c).*set)(value); };
        }});
    return *this;
  }
  // An operation without an argument.
  TypeBuilder& Operation(std::string name, void (T::*method)()) {
    info_.operations.push_back(
        OperationInfo{std::move(name), [method](Component& c, const Json&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }
  // An operation with one argument given by the caller (a button's "arg", a scroll bar's value).
  template <class A>
  TypeBuilder& Operation(std::string name, void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.operations.push_back(OperationInfo{std::move(name), [method](Component& c, const Json& arg) {
                                               (static_cast<T&>(c).*method)(arg.is_null() ? Arg{}
                                                                                          : ReadFieldValue<Arg>(arg));
                                             }});
    return *this;
  }
  TypeBuilder& Extra(std::function<void(T&, const Json&)> read, std::function<void(const T&, Json&)> write) {
    info_.readExtra = [read](Component& c, const Json& j) { read(static_cast<T&>(c), j); };
    info_.writeExtra = [write](const Component& c, Json& j) { write(static_cast<const T&>(c), j); };
    return *this;
  }

 private:
  // `at` gives the field's place in a component of the type, const or not.
  template <class F, class At>
  TypeBuilder& AddField(std::string name, At at, std::optional<FieldBounds<F>> bounds) {
    info_.fields.push_back(
        FieldInfo{std::move(name),
                  [at, bounds](Component& c, const Json& j) { at(static_cast<T&>(c)) = ReadFieldValue<F>(j, bounds); },
                  [at](const Component& c) { return Json(at(static_cast<const T&>(c))); },
                  [at, bounds](const Json& j) -> std::function<void(Component&)> {
                    return [at, value = ReadFieldValue<F>(j, bounds)](Component& c) { at(static_cast<T&>(c)) = value; };
                  }});
    return *this;
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A type under the name it declares itself (`static constexpr std::string_view kTypeName`), so
  // the name is written once, beside the class, and a type without one does not compile.
  template <class T>
  requires std::convertible_to<decltype(T::kTypeName), std::string_view> TypeBuilder<T> Register() {
    return Register<T>(std::string(T::kTypeName));
  }
  // A type under a name chosen at registration (types made from a table, test doubles).
  template <class T>
  TypeBuilder<T> Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [] {
      auto made = std::make_unique<T>();
      made->SetCallbacks(CallbackMaskOf<T>());
      return made;
    };
    TypeInfo& ref = *info;
    Add(std::move(info));
    return TypeBuilder<T>(ref);
  }

  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  // "Type.Operation" -> the operation; nullptr when either part is unknown.
  [[nodiscard]] const OperationInfo* FindOperation(std::string_view qualified, const TypeInfo** type = nullptr) const;

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
