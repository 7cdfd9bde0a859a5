// The values of the maker's installation: who the maker is and where users find support,
// the web site and the updates.
#pragma once

#include <string>
#include <utility>

namespace tv {

inline constexpr const char* kMakerName = "Tarvano";
inline constexpr const char* kSupportAddress = "support@tarvano.example";
inline constexpr const char* kMakerSite = "https://www.tarvano.example/";
// The maker's postal address as the about box shows it; none is shown while it is empty.
inline constexpr const char* kMakerPostalAddress = "";
// Where the updater downloads the setup program from.
inline constexpr const char* kUpdateSetupAddress = "https://www.tarvano.example/download/";

// The program's own names and dates.
inline constexpr const char* kProgramTitle = "Tarvano-Viewer";
inline constexpr const char* kRegistryRoot = "Software\\zqh\\Tarv2KViewer\\";
// The project file stamp this program writes (eight digits, day month year).
inline constexpr const char* kFileVersion = "03052024";
// The program's version date, yyyymmdd, and as users read it.
inline constexpr const char* kVersionDate = "20240506";
inline constexpr int kVersionDateNumber = 20240506;
inline constexpr const char* kDisplayDate = "06 / May / 2024";
inline constexpr const char* kOnlinePageName = "TarvanoViewerOnline.php";

// The site the online page and the version check are fetched from; while it is empty no online
// request is made. Tests point it at a server of their own.
inline std::string& online_site_storage() {
    static std::string site = kMakerSite;
    return site;
}
inline const std::string& online_site() {
    return online_site_storage();
}
inline void set_online_site(std::string p_site) {
    online_site_storage() = std::move(p_site);
}

// The host of the support team that remote help connects the screen to; none by default, which
// leaves remote help off.
inline std::string& support_host_storage() {
    static std::string host;
    return host;
}
inline const std::string& support_host() {
    return support_host_storage();
}
inline void set_support_host(std::string p_host) {
    support_host_storage() = std::move(p_host);
}

} // namespace tv
