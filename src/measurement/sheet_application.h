// What an accepted edit of the measurement forms does to the project, without the forms: the rig
// rebuilt from the boat sheet in the frame "boat" of boat 0, the sail read from the library's
// mould and fitted to its sheet (in place of the edited sheet's sail, or appended on a new native
// positioning "Native"), the other loading rules bringing its layouts and materials, its formula
// variables taking the order form's values, the other sails refitted when the boat changed, and
// the new sheets kept with the project when a sail was built. Also the library's order forms
// mapped onto or attached to a project.
//
// The main window reads the forms into their sheets, calls the service, and then shows the
// result; messages go through the notifier.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tv {

class SailGeometryAdjuster;
class TStream;
class t_BoatGenOD;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_TarvanoViewerProject;
class t_VoileSk;
class t_bateau;
class t_polygone_3d;

// What a library element does to a sail: the element type of its loading rule.
enum class LibraryElementKind : int32_t {
    // A new sail read from the element (its surface and properties), its plans empty.
    Mould = -4,
    // Every layout.
    AllLayouts = -3,
    Battens = 0,
    // The seams, the material groups they brought purged first.
    SeamsPurged = 1,
    Seams = 11,
    Patches = 2,
    Threads = 3,
    Details = 4,
    // The material groups: those no layout uses purged, then the element's merged in.
    Materials = 5,
};

// The kind of a loading rule's element type; none for a type that has none.
std::optional<LibraryElementKind> library_element_kind(int32_t p_elementType);

// After a project load: each sheet whose sail type the library knows takes its values and
// visibility flags in the order of the library order form's parameters, by parameter name (a name
// the project's order form lacks gives an empty, hidden value); the project's order forms that the
// library also holds become copies of the library's, and the sheets refer to the project's order
// forms.
void map_sheets_onto_library(t_TarvanoViewerProject& p_project, const t_ListeSailSpec& p_library);
// The project's sail order forms become a copy of the library; every sheet is bound to the copy
// and then to the library, and each copied order form that no sheet took is reset.
void attach_library_to_project(t_TarvanoViewerProject& p_project, const t_ListeSailSpec& p_library);

// What applying an edit built.
struct SheetApplicationResult {
    // The sail built, now in boat 0; nil when none was.
    t_VoileSk* sail = nullptr;
    // The other sails of boat 0 that have a sheet were refitted to the boat's new measurements.
    bool othersRefitted = false;
};

class SheetApplication {
public:
    // The library's order forms and resource stream (its elements), and the adjustment run that
    // fits a sail's outline to its sheet; all kept by the caller.
    SheetApplication(const t_ListeSailSpec& p_library, TStream& p_libraryStream,
                     SailGeometryAdjuster& p_adjuster);

    // Loads the library element of that name (ignoring case) into the sail by its kind: a mould
    // replaces pv_sail by a new sail named p_sailName (none when the element is no readable
    // design); the other kinds merge into pv_sail. An empty name, a name the library stream does not
    // hold, or no sail for a layout does nothing. True when an element was loaded.
    bool LoadLibraryElementIntoSail(const std::string& p_elementName, const std::string& p_sailName,
                                    std::unique_ptr<t_VoileSk>& pv_sail, LibraryElementKind p_kind);

    // Applies an accepted edit whose forms are written into p_boatSheet and the sail sheet (the
    // new one in pv_newSailSheet, else p_editedSheet). p_boatChanged: the boat form's values differ
    // from those it opened with. Without a project one is made and attached to the library. The
    // new sheets go to the project when a sail was built; a new sail sheet is freed otherwise.
    SheetApplicationResult ApplySheets(std::unique_ptr<t_TarvanoViewerProject>& pv_project,
                                       const std::string& p_sailIdent, t_PriseCotesOD* p_editedSheet,
                                       std::unique_ptr<t_PriseCotesOD>& pv_newSailSheet,
                                       std::unique_ptr<t_BoatGenOD>& pv_newBoatSheet,
                                       t_BoatGenOD& p_boatSheet, bool p_boatChanged);

    // Every sail of the project's boat 0 but p_newSail that has a sheet: the sheet takes the boat
    // measurements and the mast faces, and the sail is fitted to it with its layouts reloaded.
    // True when any was.
    bool ReadjustOtherSails(t_TarvanoViewerProject& p_project, const t_VoileSk* p_newSail,
                            const t_BoatGenOD& p_boatSheet, const t_polygone_3d& p_frontFace,
                            const t_polygone_3d& p_aftFace);

private:
    struct MastFaces;

    // Whether the other sails follow the boat sheet: always for a new boat sheet; after a change
    // of the boat's values when the project holds three sheets or more or the sail sheet is new,
    // which the user is told.
    bool OthersToReadjust(const t_TarvanoViewerProject* p_project, bool p_newSailSheet, bool p_newBoatSheet,
                          bool p_boatChanged) const;
    // The rig of the boat sheet in the boat's frame "boat", built for the project's first genoa,
    // mainsail and gaff sheets (the sail sheet standing for a kind the project has none of).
    MastFaces BuildRig(t_TarvanoViewerProject& p_project, t_bateau& p_boat, t_BoatGenOD& p_boatSheet,
                       t_PriseCotesOD& p_sailSheet) const;
    // The sail the order form's mould rule builds for the sheet's values; none without a mould
    // rule (told) or an element that reads.
    std::unique_ptr<t_VoileSk> BuildSail(const t_PriseCotesOD& p_sailSheet, const std::string& p_sailIdent);
    // Puts the sail into the boat: in place of the edited sheet's sail, keeping its native
    // positioning, or appended on a new one and fitted. Returns its index in the boat.
    int32_t PlaceSail(t_TarvanoViewerProject& p_project, t_bateau& p_boat, std::unique_ptr<t_VoileSk> p_sail,
                      const t_PriseCotesOD* p_editedSheet);
    // The sail fitted to its sheet, then its other library elements loaded and its variables set.
    void FitSail(t_bateau& p_boat, int32_t p_sailIndex, const t_BoatGenOD& p_boatSheet,
                 t_PriseCotesOD& p_sailSheet, const MastFaces& p_faces);
    // The new sheets kept with the project and paired with the sail, or dropped without one.
    static void KeepSheets(t_TarvanoViewerProject& p_project, int32_t p_sailIndex,
                           t_PriseCotesOD* p_editedSheet, std::unique_ptr<t_PriseCotesOD>& pv_newSailSheet,
                           std::unique_ptr<t_BoatGenOD>& pv_newBoatSheet, t_BoatGenOD& p_boatSheet);

    const t_ListeSailSpec& f_library;
    TStream& f_libraryStream;
    SailGeometryAdjuster& f_adjuster;
};

} // namespace tv
