// The positional "description=" list of a mast: one table gives each position's field, the value
// a missing or unreadable entry takes, and its scale, and drives both the reader and the writer.
#include "rig/pmat.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

namespace {

// Selects the conversion in read_field and write_field, so a new kind needs a case in both. It
// also fixes which alternative of DescMember a field must hold: a mismatch compiles, then throws
// from std::get when the field is used.
enum class DescType : uint8_t {
    FlagInt,  // integer, true when 1
    FlagText, // true for the text "1"
    Int,
    Float,
    Double,
    Name,     // read upper-cased and trimmed, written as it stands
    Text,     // read and written as it stands
    Material, // read trimmed, written with the list's separators replaced
    Count,    // the number of section-property records
};

// A component of a point of the parameters, or of a point of a section-property record.
struct ParamComponent {
    // A pointer to the member and not to its data, so one table serves any t_pMat object.
    t_vect3 t_pMat::*point;
    int index;
};
struct RecordComponent {
    t_vect2 t_sectionProperties::*point;
    int index;
};

using DescMember = std::variant<std::monostate, bool t_pMat::*, int32_t t_pMat::*, float t_pMat::*,
                                std::string t_pMat::*, ParamComponent, float t_sectionProperties::*,
                                double t_sectionProperties::*, RecordComponent>;

// One position of the list. The type and the member must agree, and a field stored in
// t_sectionProperties must also have parRecord set, because the other fields are handled with a
// null record.
struct DescField {
    DescType type;
    DescMember member;
    // In stored units, before any scale. Flags take any value but 0 as true; Name, Text and
    // Material do not use it, and a missing entry leaves them an empty string.
    double defaut = 0.0;
    // The written value is the stored one times this.
    double echelle = 1.0;
    // Consecutive per-record fields form one group, written record after record.
    bool parRecord = false;
};

// Division on reading and multiplication on writing: 2500 in the list is stored as 0.0025 and
// written as 2500 again.
constexpr double kPropertyScale = 1000000.0;
// Stands in a coordinate of Sec_BarySection that the list does not give. It is stored and written
// back like any other number, so code using that point has to test for it.
constexpr double kNotGiven = 1e10;

// The trailing true is parRecord, which makes the field part of a group repeated for each record.
DescField record_float(float t_sectionProperties::*p_member, double p_defaut, double p_echelle = 1.0) {
    return {DescType::Float, p_member, p_defaut, p_echelle, true};
}
// No scale is offered here because the Double cases of the reader and the writer do not apply one.
DescField record_double(double t_sectionProperties::*p_member) {
    return {DescType::Double, p_member, 0.0, 1.0, true};
}

// The order of this table is the format: a field inserted in the middle shifts the ones after it
// in lists already written. Count has to stay ahead of the record fields, and a single field
// placed between two record fields splits their group in two, which changes the order of the
// values.
const std::vector<DescField>& description_fields() {
    using T = t_pMat;
    using R = t_sectionProperties;
    // Built at the first call and shared afterwards by the reader and the writer, which hold it by
    // reference.
    static const std::vector<DescField> fields = {
        {DescType::FlagInt, &T::f_SpecificLowerConnection},
        {DescType::Float, ParamComponent{&T::f_LowerConnection, 0}},
        {DescType::Float, ParamComponent{&T::f_LowerConnection, 1}},
        {DescType::Float, ParamComponent{&T::f_LowerConnection, 2}},
        {DescType::FlagInt, &T::f_SpecificUpperConnection},
        {DescType::Float, ParamComponent{&T::f_UpperConnection, 0}},
        {DescType::Float, ParamComponent{&T::f_UpperConnection, 1}},
        {DescType::Float, ParamComponent{&T::f_UpperConnection, 2}},
        {DescType::Int, &T::f_StructureRotationMode},
        {DescType::Int, &T::f_StructureDeformationMode},
        {DescType::Int, &T::f_StructureTrackMode},
        {DescType::Float, &T::f_StructureYoungCoeff, 1.0},
        {DescType::Name, &T::f_SpecificLowerConnectionRef},
        {DescType::Name, &T::f_SpecificUpperConnectionRef},
        {DescType::Name, &T::f_RefPt1},
        {DescType::Name, &T::f_RefInternePt1},
        {DescType::FlagInt, &T::f_ExcludedFromTrimmingPreProcess},
        {DescType::Count, std::monostate{}},
        record_float(&R::Sec_Height, 0.0),
        record_float(&R::Sec_Area, 0.0, kPropertyScale),
        record_float(&R::Sec_I1, 0.0, kPropertyScale),
        record_float(&R::Sec_I2, 0.0, kPropertyScale),
        record_float(&R::Sec_I12, 0.0, kPropertyScale),
        record_float(&R::Sec_J, 0.0, kPropertyScale),
        {DescType::Float, &T::f_StructureYoungModulusGPa},
        {DescType::Float, &T::f_StructureShearModulusGPa},
        {DescType::Float, &T::f_StructurePoissonRatio},
        {DescType::Float, &T::f_StructureMassDensity},
        {DescType::Int, &T::f_typeInfoSectionProperties},
        record_double(&R::Sec_ES),
        record_double(&R::Sec_EIy),
        record_double(&R::Sec_EIz),
        record_double(&R::Sec_GJ),
        record_float(&R::Sec_ML, 0.0),
        record_float(&R::Sec_kCisy, 0.5),
        record_float(&R::Sec_kCisz, 0.5),
        {DescType::FlagText, &T::f_UseRefOrientation},
        {DescType::Int, &T::f_typeCourbeCintre},
        {DescType::Int, &T::f_StructureSubElemsNumber, 50},
        {DescType::Int, &T::f_StructureIntegratedMastJackSystem},
        {DescType::Float, &T::f_StructureMastJackSystemLoadingN},
        {DescType::Int, &T::f_StructureAeroMode, -1},
        {DescType::Float, RecordComponent{&R::Sec_BarySection, 0}, kNotGiven, 1.0, true},
        {DescType::Float, RecordComponent{&R::Sec_BarySection, 1}, kNotGiven, 1.0, true},
        {DescType::Float, &T::f_StructureFluidMeshWidthFactor, 1.0},
        {DescType::FlagText, &T::f_StructureMergeVOI},
        {DescType::Float, &T::f_StructureFluidMeshYoungModulus, 2.0},
        // Files written before the setting existed mean the finer definition.
        {DescType::Int, &T::f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 21},
        {DescType::Int, &T::f_StructureNbPtsToDescribeHalfSection, 19},
        {DescType::Float, &T::f_StructureAttachmentRotationStiffnessCoeff},
        {DescType::Int, &T::f_SectionDiscretizationMethod},
        {DescType::Float, &T::f_StructureFluidMeshChordRatio, 1.0},
        {DescType::Text, &T::f_IQ_System},
        {DescType::Text, &T::f_IQ_BeamReleaseStart},
        {DescType::Text, &T::f_IQ_BeamReleaseEnd},
        {DescType::Int, &T::f_StructureTrackCustomGenID, -1},
        {DescType::Float, &T::f_StructureSailLinkMeshStretchCoef, 1.5},
        {DescType::Float, &T::f_StructureCalculateDragCd0},
        {DescType::Int, &T::f_StructureTranslationMode},
        record_float(&R::Sec_Thickness, -1.0),
        {DescType::Material, &T::f_Structure_MaterialRef},
        {DescType::Material, &T::f_Structure_Material_Description},
        {DescType::Float, &T::f_Structure_Material_E},
        {DescType::Float, &T::f_Structure_Material_G},
        {DescType::Float, &T::f_Structure_Material_nu},
        {DescType::Float, &T::f_Structure_Material_Density},
        {DescType::Int, &T::f_StructureCalculateDragNGauss, 5},
        {DescType::FlagText, &T::f_StructureUseConstantSectionBeamElements},
        {DescType::FlagText, &T::f_StructureForceBeamDivisionAtUserDefinedSections},
        {DescType::Int, &T::f_StructureEFBeamModel, -1},
        {DescType::Int, &T::f_StructureFluidMeshAftFaceWakeMode},
        {DescType::Float, &T::f_StructureAttachmentTranslationStiffnessCoeff},
    };
    return fields;
}

// The storage of a field: in the parameters, or in the record being read or written.
template <class V, class P, class Rec>
auto member_ref(P& p_params, Rec* p_record, const DescMember& p_member)
    -> std::conditional_t<std::is_const_v<P>, const V&, V&> {
    // Doubles are found in the records alone, so p_record must not be null here.
    if constexpr (std::is_same_v<V, double>) {
        return (*p_record).*(std::get<double t_sectionProperties::*>(p_member));
    } else if constexpr (std::is_same_v<V, float>) {
        // A float can be in four places: a component of a point or a plain member, of the
        // parameters or of a record. The alternative held by the variant tells which, and the two
        // record cases need p_record.
        if (const auto* c = std::get_if<ParamComponent>(&p_member))
            return (p_params.*(c->point))[static_cast<size_t>(c->index)];
        if (const auto* c = std::get_if<RecordComponent>(&p_member))
            return ((*p_record).*(c->point))[static_cast<size_t>(c->index)];
        if (const auto* m = std::get_if<float t_sectionProperties::*>(&p_member))
            return (*p_record).*(*m);
        return p_params.*(std::get<float t_pMat::*>(p_member));
    } else {
        // Flags, integers and strings belong to the parameters, so p_record may be null.
        return p_params.*(std::get<V t_pMat::*>(p_member));
    }
}

// Material texts must not end a value or a group of the list.
std::string material_text(std::string p_texte) {
    for (char& c : p_texte) {
        if (c == '=' || c == ',' || c == ';')
            c = '_';
        else if (c == '(' || c == '[')
            c = '{';
        else if (c == ')' || c == ']')
            c = '}';
    }
    return p_texte;
}

// Converts one token and stores it. The caller passes an empty token for a position past the end
// of the list, so a missing entry and an unreadable one go through the same code.
void read_field(const DescField& p_field, const std::string& p_token, t_pMat& p_params,
                t_sectionProperties* p_record) {
    switch (p_field.type) {
    case DescType::FlagInt:
        // Just the integer 1 sets the flag; 2 or -1 clears it.
        member_ref<bool>(p_params, p_record, p_field.member) =
            text_to_int(trim_view(p_token), p_field.defaut != 0.0 ? 1 : 0) == 1;
        break;
    case DescType::FlagText:
        member_ref<bool>(p_params, p_record, p_field.member) = text_to_bool(p_token, p_field.defaut != 0.0);
        break;
    case DescType::Int:
        member_ref<int32_t>(p_params, p_record, p_field.member) =
            text_to_int(trim_view(p_token), static_cast<int32_t>(p_field.defaut));
        break;
    case DescType::Float: {
        // The error code tells a written 0 from a text that is no number, which the fallback 0.0
        // alone could not do.
        int32_t erreur = 0;
        const double valeur = text_to_float_checked(p_token, 0.0, erreur);
        // The scale applies to a value that was read, not to the default, which is already in
        // stored units. With a scale of 1000000, "2500000" is stored as 2.5.
        member_ref<float>(p_params, p_record, p_field.member) =
            static_cast<float>(erreur == 0 ? valeur / p_field.echelle : p_field.defaut);
        break;
    }
    case DescType::Double:
        member_ref<double>(p_params, p_record, p_field.member) = text_to_float(p_token, p_field.defaut);
        break;
    case DescType::Name:
        // Unescaping comes before trimming, so blanks that come out of an escape at either end are
        // removed too.
        member_ref<std::string>(p_params, p_record, p_field.member) =
            ascii_upper(trim_text(unescape_list_text(p_token)));
        break;
    case DescType::Text:
        member_ref<std::string>(p_params, p_record, p_field.member) = unescape_list_text(p_token);
        break;
    case DescType::Material:
        member_ref<std::string>(p_params, p_record, p_field.member) = trim_text(unescape_list_text(p_token));
        break;
    // Nothing to store: the count has no member, and DES_InitFromLigneDescription handles it
    // before it would call this function.
    case DescType::Count:
        break;
    }
}

// p_record may be null for a field that is not per record. The text returned holds no separator;
// mat_description_line puts the commas.
std::string write_field(const DescField& p_field, const t_pMat& p_params,
                        const t_sectionProperties* p_record) {
    switch (p_field.type) {
    case DescType::FlagInt:
    case DescType::FlagText:
        return bool_to_text(member_ref<bool>(p_params, p_record, p_field.member));
    case DescType::Int:
        return std::to_string(member_ref<int32_t>(p_params, p_record, p_field.member));
    case DescType::Float:
        // Widened before the scale is applied, so that the product is not rounded to float.
        return float_to_text(double(member_ref<float>(p_params, p_record, p_field.member)) * p_field.echelle);
    case DescType::Double:
        return float_to_text(member_ref<double>(p_params, p_record, p_field.member));
    case DescType::Name:
    case DescType::Text:
        return escape_list_text(member_ref<std::string>(p_params, p_record, p_field.member));
    case DescType::Material:
        // The separators are replaced before escaping, so the characters that the escape itself
        // puts in are left alone.
        return escape_list_text(material_text(member_ref<std::string>(p_params, p_record, p_field.member)));
    case DescType::Count:
        // Taken from the record list itself, the one the groups are written from, so the count and
        // the records cannot disagree.
        return std::to_string(p_params.f_sectionsProperties.GetCount());
    }
    // The switch covers the whole enumeration; this return is for a value outside it.
    return {};
}

// The values of the list, in order, as the expression tokeniser cuts them.
class DescValues {
public:
    // Cuts the whole line at once into strings of its own, so the line need not outlive this
    // object. A text without "=" is taken as the list itself.
    explicit DescValues(std::string_view p_ligne) {
        std::string_view reste = p_ligne;
        const size_t egal = reste.find('=');
        if (egal != std::string_view::npos)
            reste.remove_prefix(egal + 1);
        // What is left may be just blanks, closing brackets or slashes. Stopping there keeps the
        // end of the line from adding an empty value, which HasValue would report as one more
        // entry.
        while (reste.find_first_not_of(" )/\t\r\n") != std::string_view::npos) {
            const size_t avant = reste.size();
            // The tokeniser shortens the view as it goes, and the size taken before the call shows
            // whether it moved. Without that test, a character it does not consume would keep the
            // loop running for ever.
            f_valeurs.emplace_back(next_expression_token(reste));
            // A character no value may begin with ends the list.
            if (reste.size() == avant)
                break;
        }
    }
    bool HasValue() const { return f_suivante < f_valeurs.size(); }
    // The next value; empty past the end.
    std::string Next() { return HasValue() ? f_valeurs[f_suivante++] : std::string(); }

private:
    std::vector<std::string> f_valeurs;
    // Moves forward by one per value and stops at the size of the list, so once HasValue is false
    // it stays false.
    size_t f_suivante = 0;
};

// The runs of the table: a single field, or the consecutive fields of one record group.
template <class Visit> void for_each_run(const std::vector<DescField>& p_fields, Visit p_visit) {
    size_t i = 0;
    while (i < p_fields.size()) {
        // The run is half open, from i up to but not including fin. A field that is not per record
        // gives a run of one.
        size_t fin = i + 1;
        if (p_fields[i].parRecord)
            while (fin < p_fields.size() && p_fields[fin].parRecord)
                ++fin;
        p_visit(i, fin);
        i = fin;
    }
}

} // namespace

// Walks the table and the values side by side. Each field takes one value, a group one per field
// and record, so a single skipped or extra read would shift everything after it.
void t_pMat::DES_InitFromLigneDescription(std::string_view p_ligne) {
    DescValues valeurs(p_ligne);
    const std::vector<DescField>& fields = description_fields();
    // A record cut short by the end of the list gets the defaults for its remaining fields,
    // because Next then returns empty texts.
    const auto read_record = [&](size_t p_debut, size_t p_fin, t_sectionProperties& p_record) {
        for (size_t k = p_debut; k < p_fin; ++k)
            read_field(fields[k], valeurs.Next(), *this, &p_record);
    };
    // The group after the count creates the records, as far as the list still holds values; the
    // later groups fill the records created.
    int32_t aCreer = -1;
    // aCreer holds the count from the moment it is read until the first group has used it, and -1
    // at other times. A count of 0 is still pending: that group then creates nothing and resets
    // it.
    for_each_run(fields, [&](size_t p_debut, size_t p_fin) {
        const DescField& premier = fields[p_debut];
        if (premier.type == DescType::Count) {
            // A negative or unreadable count is taken as 0. The old records go now, so reading a
            // second description replaces them.
            aCreer = std::max(text_to_int(trim_view(valeurs.Next()), 0), 0);
            f_sectionsProperties.vider();
        } else if (!premier.parRecord) {
            read_field(premier, valeurs.Next(), *this, nullptr);
        } else if (aCreer >= 0) {
            // The test on HasValue keeps a huge count from creating records out of nothing. With a
            // count of 3 and 8 values left, the first record takes 6, the second takes 2 and four
            // defaults, and the third is not created.
            for (int32_t r = 0; r < aCreer && valeurs.HasValue(); ++r)
                read_record(p_debut, p_fin, *f_sectionsProperties.Items(f_sectionsProperties.ajouter({})));
            aCreer = -1;
        } else {
            // Follows the records that exist, not the count read. The two differ only when the
            // list has run out, so no value is misplaced.
            for (int32_t r = 0; r < f_sectionsProperties.GetCount(); ++r)
                read_record(p_debut, p_fin, *f_sectionsProperties.Items(r));
        }
    });
}

// The counterpart of DES_InitFromLigneDescription, driven by the same table and the same runs.
// Each record adds 16 values, in groups of 6, 7, 2 and 1.
std::string mat_description_line(const t_pMat& p_params) {
    const std::vector<DescField>& fields = description_fields();
    std::vector<std::string> valeurs;
    for_each_run(fields, [&](size_t p_debut, size_t p_fin) {
        if (!fields[p_debut].parRecord) {
            valeurs.push_back(write_field(fields[p_debut], p_params, nullptr));
            return;
        }
        // Records outside, fields inside: with two records the first group is the six values of
        // record 0, then the six of record 1, as the reader expects them. Without records the
        // group writes nothing.
        for (int32_t r = 0; r < p_params.f_sectionsProperties.GetCount(); ++r)
            for (size_t k = p_debut; k < p_fin; ++k)
                valeurs.push_back(write_field(fields[k], p_params, p_params.f_sectionsProperties.Items(r)));
    });
    std::string ligne = "description=(";
    for (size_t i = 0; i < valeurs.size(); ++i) {
        // An empty value still gets its comma, since a value is known by its position alone.
        if (i > 0)
            ligne += ',';
        ligne += valeurs[i];
    }
    ligne += ')';
    return ligne;
}

} // namespace tv
