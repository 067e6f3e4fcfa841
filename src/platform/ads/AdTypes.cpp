// AdTypes.cpp -- the name tables of the ad network enums.
#include "platform/ads/AdTypes.h"

#include <array>

namespace ph {
namespace {

// Turns the ad enums into text by using an enumerator's value as the index into a name table. Each
// ToString overload pairs one enum with one table, and Lookup answers "?" for a value past the
// table's end. A negative value converts to a huge index and gets "?" too.
template <typename E, std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view("?");
}

// The tables follow the declaration order of their enums: AdLoadStatus::Failed has value 3 and
// gives "failed". An enumerator inserted in the middle shifts the later names unless its table
// changes with it.
constexpr std::array<std::string_view, 2> kNetworkNames{"primary", "secondary"};
constexpr std::array<std::string_view, 3> kFormatNames{"interstitial", "rewarded", "banner"};
constexpr std::array<std::string_view, 6> kStatuses{"idle",   "loading", "loaded",
                                                    "failed", "showing", "shown"};
constexpr std::array<std::string_view, 5> kErrors{"no-fill", "load-error", "not-ready",
                                                  "already-showing", "unknown-placement"};
constexpr std::array<std::string_view, 6> kPrimaryPositions{
    "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right"};
// Not interchangeable with the table above: index 1 is "bottom" there and "top-centre" here.
constexpr std::array<std::string_view, 6> kSecondaryPositions{
    "top-left", "top-centre", "top-right", "bottom-left", "bottom-centre", "bottom-right"};
constexpr std::array<std::string_view, 3> kResults{"finished", "skipped", "failed"};

}  // namespace

std::string_view ToString(AdNetworkId v) {
    return Lookup(kNetworkNames, v);
}
std::string_view ToString(AdFormat v) {
    return Lookup(kFormatNames, v);
}
std::string_view ToString(AdLoadStatus v) {
    return Lookup(kStatuses, v);
}
std::string_view ToString(AdErrorCode v) {
    return Lookup(kErrors, v);
}
std::string_view ToString(PrimaryBannerPosition v) {
    return Lookup(kPrimaryPositions, v);
}
std::string_view ToString(SecondaryBannerPosition v) {
    return Lookup(kSecondaryPositions, v);
}
std::string_view ToString(SecondaryShowResult v) {
    return Lookup(kResults, v);
}

}  // namespace ph
