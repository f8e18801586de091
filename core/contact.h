#pragma once

namespace pv {

// The maker's addresses, shown in advice and error texts.
inline constexpr char kMakerWebSite[] = "https://pagevoice.example.org";
inline constexpr char kSupportEmail[] = "support@pagevoice.example.org";

inline constexpr char kApplicationTitle[] = "Pagevoice";

}  // namespace pv
