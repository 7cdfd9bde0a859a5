// The catalogue of the variables the spreadsheet export knows. Names, categories and identifiers
// are fixed, and so is their order: the settings window lists them in it, and stored settings
// pair the names with workbook fields. The order is the order in which the variables were
// added over time, so later families of one category follow families of others.
#include "foundation/listes.h"
#include "platform/string_list.h"
#include "settings/tarvano_software.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Each value is also an index into kCategoryNames and is stored with every variable. A new
// category therefore goes at the end of both lists; one inserted in the middle would renumber
// those after it and pair their variables with the wrong title.
enum Category : int32_t {
    General,
    Measurements,
    Seams,
    BattensAndSlides,
    Reefs,
    Materials,
    Threads,
    ShapeStripes,
    Broadseaming,
    Mould,
    Variables,
    Finishings,
};

// One title per Category value, in the same order: BattensAndSlides is 3 and finds "Battens &
// slides". BuildExportVariableCatalogue copies the titles into the category list as they stand.
constexpr const char* kCategoryNames[] = {
    "General",
    "Measurements",
    "Seams",
    "Battens & slides",
    "Reefs",
    "Materials",
    "Threads",
    "Shape stripes",
    "Before and after broadseaming values",
    "Mould",
    "Variables",
    "Finishings",
};

// A suffix (or prefix) with the identifier of its first element: element i gets first + i.
struct Part {
    const char* text;
    // The identifier belongs to element 0 even when a family starts later. {"Id", 6} used from 60
    // onwards gives ThreadGroup60Id the identifier 66, so a family can be added in several runs
    // from the same table.
    int32_t first;
};

// Adds the catalogue's lines through the application object.
class CatalogueWriter {
public:
    explicit CatalogueWriter(t_TarvanoSoftware& software) : f_software(software) {}

    // The list overload and both generators end here, so the application object gets one call per
    // variable, in the order of the calls. Identifiers must be unique within their category;
    // nothing here checks it.
    void Add(Category category, const std::string& name, int32_t identifier) {
        f_software.AddExportVariable(name, category, identifier);
    }
    void Add(Category category, std::initializer_list<std::pair<const char*, int32_t>> names) {
        for (const auto& [name, identifier] : names)
            Add(category, name, identifier);
    }
    // head + i + suffix for every suffix in turn, i = from..to for each.
    void Family(Category category, const std::string& head, int from, int to,
                const std::vector<Part>& suffixes) {
        // The suffix is the outer loop: Reef0Length to Reef9Length come before Reef0LeechPos.
        // Swapping the loops would keep every name and identifier but change the positions in the
        // catalogue. Both bounds are included, so ten reefs need first identifiers at least 10
        // apart, as 1, 11 and 21 are.
        for (const auto& suffix : suffixes)
            for (int i = from; i <= to; ++i)
                Add(category, head + std::to_string(i) + suffix.text, suffix.first + i);
    }
    // prefix + i for every prefix in turn, i = from..to for each.
    void Prefixes(Category category, int from, int to, const std::vector<Part>& prefixes) {
        // Here the number ends the name: MRuleName0 to MRuleName19 take 2 to 21, then MRuleValue0
        // starts at 22.
        for (const auto& prefix : prefixes)
            for (int i = from; i <= to; ++i)
                Add(category, prefix.text + std::to_string(i), prefix.first + i);
    }

private:
    // Held by reference, so the application object must outlive the writer.
    // BuildExportVariableCatalogue meets this with a writer that is local to the call.
    t_TarvanoSoftware& f_software;
};

// The profile values of the mould by profile number, 11 identifiers per profile.
constexpr Part kProfileValues[] = {{"_LuffHeight", 53}, {"_LeechHeight", 54}, {"_Camber", 55},
                                   {"_Draft", 56},      {"_Front", 57},       {"_Back", 58},
                                   {"_Entry", 59},      {"_Exit", 60},        {"_Twist", 63}};
// The index in this table is the p of two separate blocks, the nine profile values and the later
// target lengths. Position 1, "_Approx050", owns the identifiers 284 to 294 in both, so the order
// must stay as it is.
constexpr const char* kApproxPositions[] = {"_Approx025", "_Approx050", "_Approx075", "_Approx087"};
// The same four positions without "Approx" are a different set of variables, with seven
// identifiers each from 317.
constexpr const char* kPlainPositions[] = {"_025", "_050", "_075", "_087"};
// The position in this table fixes two sets of identifiers. HeadRoach is edge 2, so its Camber is
// 6 * 2 = 12, and its "_ca_50" is 351 + 7 * 2 + 3 = 368. Reordering the edges would renumber both
// sets.
constexpr const char* kOutlineEdges[] = {"LuffRoach",  "LuffTwist",  "HeadRoach", "HeadTwist",
                                         "LeechRoach", "LeechTwist", "FootRoach", "FootTwist"};
// The index is the last term of the identifier. HeadTwist, edge 3, takes 18 to 23 and FootTwist,
// edge 7, takes 44 to 49, which leaves 24, 25, 50 and 51 for the target lengths added near the
// end.
constexpr const char* kOutlineQuantities[] = {"Camber", "Draft", "Front", "Back", "Entry", "Exit"};

// Shared by the runs for groups 0 to 59 and 60 to 199, so that both use the same numbering. The
// first identifiers are 200 apart, which is exactly room for 200 groups: Id fills 6 to 205 and
// Fibre starts at 206. The table is built on the first call and reused.
const std::vector<Part>& thread_group_values() {
    static const std::vector<Part> values = {{"Id", 6},
                                             {"Fibre", 206},
                                             {"PassesNumber", 406},
                                             {"FibreNumberPerPass", 606},
                                             {"FibreAverageDenier", 806},
                                             {"TotalPassLength", 1006},
                                             {"TotalFibreLength", 1206}};
    return values;
}

// Identifiers count separately in each category: Filename and MouldArea are both 0. A new variable
// belongs in a new block at the end, with an identifier its category does not use yet; adding it
// to an earlier block would move the index of everything after it.
void add_catalogue(CatalogueWriter& w) {
    // 1
    w.Add(General, {{"Filename", 0},
                    {"ShortFilename", 1},
                    {"ShortFilenameNoExt", 2},
                    {"Designer", 3},
                    {"SailFabric", 4},
                    {"OrderRef", 5},
                    {"Customer", 6},
                    {"EndUser", 7},
                    {"Sail", 8},
                    {"Boat", 9},
                    {"DateTime", 10},
                    {"Date", 11},
                    {"Time", 12}});
    // 2
    w.Add(Measurements, {{"MouldArea", 0}, {"ClothArea", 1}});
    w.Prefixes(Measurements, 0, 19, {{"MRuleName", 2}, {"MRuleValue", 22}});
    w.Add(Measurements, {{"TackAngle", 42},
                         {"ClewAngle", 43},
                         {"HeadFwdAngle", 44},
                         {"HeadAftAngle", 45},
                         {"HeadAngle", 46}});
    // 3
    w.Add(Seams, {{"TotalSeamsLength", 0},
                  {"TotalZoneSeamsLength", 1},
                  {"TotalPatchSeamsLength", 2},
                  {"TotalPatchZoneSeamsLength", 3}});
    // 4
    w.Add(BattensAndSlides, {{"IntermediateSlidesNumber", 0}, {"BattensNumber", 1}});
    // Four values for 20 battens fill 2 to 81. Later blocks carry the same battens on from 82 and
    // from 202.
    w.Family(BattensAndSlides, "Batten", 0, 19,
             {{"Length", 2}, {"LeechPos", 22}, {"LuffPos", 42}, {"Type", 62}});
    // 5
    w.Add(Reefs, "ReefsNumber", 0);
    w.Family(Reefs, "Reef", 0, 9, {{"Length", 1}, {"LeechPos", 11}, {"LuffPos", 21}});
    // 6
    w.Add(Materials, "MaterialsNumber", 1);
    // The identifiers of this category start at 1 with MaterialsNumber; 0 is taken much later by
    // TotalMaterialWeightGr.
    w.Family(Materials, "Material", 0, 19,
             {{"Id", 2},
              {"Ref", 22},
              {"Color", 42},
              {"NbPanels", 62},
              {"Area", 82},
              {"Company", 102},
              {"Type", 122},
              {"Category", 142},
              {"Description", 162},
              {"SurfaceWeight", 182}});
    // 7
    w.Add(Threads, "ThreadGroupNumber", 0);
    // This run stops at group 59, yet the identifiers leave room up to group 199. The remaining
    // groups follow in a later block, so the variables in between keep their places.
    w.Family(Threads, "ThreadGroup", 0, 59, thread_group_values());
    w.Add(Threads, {{"TotalPassLength", 1}, {"TotalFibreLength", 2}, {"TotalFibreWeightGr", 3}});
    // 8
    w.Add(ShapeStripes, "ShapeStripesNumber", 0);
    w.Family(ShapeStripes, "ShapeStripe", 0, 19, {{"Length", 1}, {"LeechPos", 21}, {"LuffPos", 41}});
    // 9
    w.Add(Broadseaming, "BroadseamingInformationNbPt", 0);
    w.Prefixes(Broadseaming, 0, 9,
               {{"LuffBeforeBroadseamingValue", 1},
                {"LuffAfterBroadseamingValue", 11},
                {"LeechBeforeBroadseamingValue", 21},
                {"LeechAfterBroadseamingValue", 31},
                {"FootAfterBroadseamingValue", 41},
                {"MiterBeforeBroadseamingValue", 51}});
    // Starts at 62 because 61 goes to BroadseamingNbSeams near the end. The last value is 122 + 9
    // = 131, and the reference lengths go on at 132.
    w.Family(Broadseaming, "Broadseam", 0, 9,
             {{"Max", 62},
              {"MaxPos", 72},
              {"_20p", 82},
              {"_40p", 92},
              {"_60p", 102},
              {"_80p", 112},
              {"_RefLength", 122}});
    w.Add(Broadseaming, {{"LuffBeforeBroadseamingRefLength", 132},
                         {"LuffAfterBroadseamingRefLength", 133},
                         {"LeechBeforeBroadseamingRefLength", 134},
                         {"LeechAfterBroadseamingRefLength", 135},
                         {"FootAfterBroadseamingRefLength", 136},
                         {"MiterBeforeBroadseamingRefLength", 137}});
    // 10: six identifiers per edge; the last four edges start at 26 (24, 25, 50, 51 come in 28).
    for (int32_t edge = 0; edge < 8; ++edge)
        for (int32_t quantity = 0; quantity < 6; ++quantity)
            w.Add(Mould, std::string("Outline_") + kOutlineEdges[edge] + "_" + kOutlineQuantities[quantity],
                  (edge < 4 ? 0 : 26) + 6 * (edge % 4) + quantity);
    w.Add(Mould, "ProfilesNb", 52);
    // 11
    for (int32_t i = 0; i <= 19; ++i)
        for (const auto& value : kProfileValues)
            w.Add(Mould, "Profile" + std::to_string(i) + value.text, value.first + 11 * i);
    // 12
    for (int32_t i = 0; i <= 19; ++i) {
        // Three identifiers per variable, in the order name, value, unit: Variable2 takes 6, 7 and
        // 8, and the last one, Variable19_unit, is 59.
        w.Add(Variables, "Variable" + std::to_string(i) + "_name", 3 * i);
        w.Add(Variables, "Variable" + std::to_string(i) + "_value", 3 * i + 1);
        w.Add(Variables, "Variable" + std::to_string(i) + "_unit", 3 * i + 2);
    }
    // 13
    w.Add(Seams, "ZoneSeamsOnLuffNb", 4);
    w.Family(Seams, "ZoneSeamsOnLuff", 0, 19, {{"_position", 5}});
    // 14
    w.Family(Threads, "ThreadGroup", 60, 199, thread_group_values());
    // 15
    w.Add(Threads, "DPIToolsNb", 2006);
    // DPIToolsNb at 2006 and these tools lie above the thread group values, whose last identifier
    // is 1806 + 199 = 2005, although that family is only added two blocks further on.
    w.Family(Threads, "DPITools", 0, 19, {{"Id", 2007}, {"DPI", 2027}});
    // Goes on with the spacing of 200 after TotalFibreLength, which ends at 1405. All 200 groups
    // are added in one run here.
    w.Family(Threads, "ThreadGroup", 0, 199, {{"Qty0Percent", 1406}, {"Qty100Percent", 1606}});
    w.Add(Threads, {{"TotalFibreAndResinWeightGr", 4}, {"SailTotalWeightGr", 5}});
    // 16
    w.Add(Materials, "TotalMaterialWeightGr", 0);
    // 17
    w.Family(Threads, "ThreadGroup", 0, 199, {{"FibreAndResinWeightGr", 1806}});
    // 18
    w.Add(Measurements, "SailArea", 47);
    // 19
    w.Add(Finishings, {{"Hemmings_Leech", 1},
                       {"Hemmings_Head", 2},
                       {"Hemmings_Luff", 3},
                       {"Hemmings_Foot", 4},
                       {"SailEdgeDrawing_Leech", 5},
                       {"SailEdgeDrawing_Head", 6},
                       {"SailEdgeDrawing_Luff", 7},
                       {"SailEdgeDrawing_Foot", 8}});
    // 20
    w.Family(BattensAndSlides, "Batten", 0, 19,
             {{"PocketWidth", 82},
              {"EI000", 102},
              {"EI025", 122},
              {"EI050", 142},
              {"EI075", 162},
              {"EI100", 182}});
    // 21: the profile values at approximate positions, 11 identifiers per position from 273.
    for (int32_t p = 0; p < 4; ++p)
        for (const auto& value : kProfileValues)
            w.Add(Mould, std::string("Profile") + kApproxPositions[p] + value.text,
                  value.first + 220 + 11 * p);
    // 22
    for (int32_t p = 0; p < 4; ++p) {
        // Counts the seven values within one position: Profile_050_Camber is 317 + 7 * 1 + 0 =
        // 324. The two heights are absent here, hence steps of 7 and not 11.
        int32_t k = 0;
        for (const char* value : {"_Camber", "_Draft", "_Front", "_Back", "_Entry", "_Exit", "_Twist"})
            w.Add(Mould, std::string("Profile") + kPlainPositions[p] + value, 317 + 7 * p + k++);
    }
    // 23
    w.Add(Mould, {{"Outline_LuffSag_Camber", 345},
                  {"Outline_LuffSag_Draft", 346},
                  {"Outline_LuffSagLat_Camber", 347},
                  {"Outline_LuffSagLat_Draft", 348},
                  {"Outline_LuffSagLong_Camber", 349},
                  {"Outline_LuffSagLong_Draft", 350}});
    // 24
    w.Family(BattensAndSlides, "Batten", 0, 19,
             {{"_OutlineAngle_Start0", 202},
              {"_OutlineAngle_Start1", 222},
              {"_OutlineAngle_End0", 242},
              {"_OutlineAngle_End1", 262}});
    // 25
    w.Add(
        Measurements,
        {{"MouldCenter_GlobalRef_X", 48}, {"MouldCenter_GlobalRef_Y", 49}, {"MouldCenter_GlobalRef_Z", 50}});
    // 26
    for (int32_t i = 0; i <= 19; ++i) {
        // These two fill the gap that kProfileValues leaves between 60 and 63 in each profile's 11
        // identifiers. Profile3 has _Exit at 93, these at 94 and 95, and _Twist at 96.
        w.Add(Mould, "Profile" + std::to_string(i) + "_EntryTgteLength", 61 + 11 * i);
        w.Add(Mould, "Profile" + std::to_string(i) + "_ExitTgteLength", 62 + 11 * i);
    }
    // 27
    for (int32_t p = 0; p < 4; ++p) {
        // The same gap in the approximate positions: 281 is 61 + 220. For "_Approx050" the pair is
        // 292 and 293, between _Exit at 291 and _Twist at 294.
        w.Add(Mould, std::string("Profile") + kApproxPositions[p] + "_EntryTgteLength", 281 + 11 * p);
        w.Add(Mould, std::string("Profile") + kApproxPositions[p] + "_ExitTgteLength", 282 + 11 * p);
    }
    // 28
    w.Add(Mould, {{"Outline_HeadTwist_EntryTgteLength", 24},
                  {"Outline_HeadTwist_ExitTgteLength", 25},
                  {"Outline_FootTwist_EntryTgteLength", 50},
                  {"Outline_FootTwist_ExitTgteLength", 51}});
    // 29
    w.Add(Broadseaming, "BroadseamingNbSeams", 61);
    // 30: seven values per edge from 351; the middle one is named by its percentage.
    for (int32_t edge = 0; edge < 8; ++edge)
        for (int32_t k = 1; k <= 7; ++k)
            w.Add(Mould,
                  std::string("Outline_") + kOutlineEdges[edge] + "_ca_" +
                      (k == 4 ? "50" : std::to_string(k) + "_8"),
                  351 + 7 * edge + k - 1);
}

} // namespace

// Three parallel lists: index i describes one variable in all of them, so each call must add one
// entry to each. The lists must exist already; BuildExportVariableCatalogue creates them before
// its first call.
void t_TarvanoSoftware::AddExportVariable(const std::string& name, int32_t category, int32_t identifier) {
    f_exportVariableNames->Add(name);
    f_exportVariableCategory->ajouter(category);
    f_exportVariableId->ajouter(identifier);
}

void t_TarvanoSoftware::BuildExportVariableCatalogue() {
    // The names list marks the catalogue as built. Later calls return at once, so entries are not
    // added twice and their indexes stay valid.
    if (f_exportVariableNames)
        return;
    f_exportVariableCategories = std::make_unique<TStringList>();
    f_exportVariableNames = std::make_unique<TStringList>();
    f_exportVariableCategory = std::make_unique<t_liste_indice>();
    f_exportVariableId = std::make_unique<t_liste_indice>();
    for (const char* name : kCategoryNames)
        f_exportVariableCategories->Add(name);
    // The writer calls back into AddExportVariable, so all the lists have to be in place by now.
    CatalogueWriter writer(*this);
    add_catalogue(writer);
}

// Builds on first use and returns a reference to a list this object owns, so the caller must not
// keep it longer than the object.
const TStringList& t_TarvanoSoftware::GetExportVariableCategories() {
    BuildExportVariableCatalogue();
    return *f_exportVariableCategories;
}

// Asking for the count builds the catalogue. The getters by index are const and do not build it,
// so this call, or the one for the categories, has to come first.
int32_t t_TarvanoSoftware::GetExportVariableCount() {
    BuildExportVariableCatalogue();
    return f_exportVariableNames->GetCount();
}

// Gives -1 before the catalogue is built and for an index outside it; no category has that value.
int32_t t_TarvanoSoftware::GetExportVariableCategory(int32_t index) const {
    if (!f_exportVariableCategory || index < 0 || index >= f_exportVariableCategory->GetCount())
        return -1;
    return f_exportVariableCategory->get_valeur(index);
}

// An empty name stands for an index outside the catalogue or a catalogue that is not built yet.
std::string t_TarvanoSoftware::GetExportVariableName(int32_t index) const {
    if (!f_exportVariableNames || index < 0 || index >= f_exportVariableNames->GetCount())
        return {};
    return (*f_exportVariableNames)[index];
}

// The identifier says which variable it is only together with the category at the same index. The
// catalogue's own identifiers start at 0, so -1 is free to mean that there is no such entry.
int32_t t_TarvanoSoftware::GetExportVariableId(int32_t index) const {
    if (!f_exportVariableId || index < 0 || index >= f_exportVariableId->GetCount())
        return -1;
    return f_exportVariableId->get_valeur(index);
}

} // namespace tv
