// The values of the maker's installation: who the maker is and where users find support,
// the web site and the updates.
#pragma once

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

} // namespace tv
