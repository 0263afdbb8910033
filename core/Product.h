#pragma once
// The product's identity texts, in one place for every part of the engine
// that names the product: the run request's check, the settings prefix, the
// log header, the rules file's section and the directory names.

namespace Tavro {

inline constexpr char productName[] = "Brisel";
inline constexpr char productVersion[] = "1.0";
inline constexpr char productFullVersion[] = "1.0.0.1 tvb";
inline constexpr char organizationName[] = "TAVRO";
inline constexpr int productKind = 1;

}  // namespace Tavro
