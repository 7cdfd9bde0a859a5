// Batten mechanical property records and their stream layout.
#include "rig/records/mech_props.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace tv {

namespace {

// Reads, writes, resets and copies a batten record made of two strings, three optional parts and
// trailing values that depend on the version. The stream carries no field names, so each reading
// constructor and its ecrire_sur_stream must keep the same fields, widths and order. Both sides
// test the version in the same way; reading with a version on the other side of a limit would
// shift what follows. The batten hands its material and section to their own classes, each behind
// a presence byte. A tapering entry is three 4-byte singles, hence the 12 used to check the count.
constexpr int64_t kTaperingEntryBytes = 12;

// The limit date itself is excluded: "21052014" has no record, "22052014" has one. The text runs
// day, month, year, so a plain string comparison would not do: "01012015" is later but sorts
// first.
bool has_batten_record(const t_chaine8& p_version) {
    return version_is_after(kVersionBattenMechProp, p_version);
}

void write_presence(TStream& p_stream, bool p_present) {
    p_stream.WriteUInt8(p_present ? 1 : 0);
}

} // namespace

// ---- material ------------------------------------------------------------------------------

t_MaterialMechProp::t_MaterialMechProp(TStream& p_stream, const t_chaine8& p_version) {
    // An older version consumes no bytes: the fields keep their initial values and the stream
    // stays where it was.
    if (!has_batten_record(p_version))
        return;
    f_identificateur = read_short_string(p_stream);
    f_YoungModulusLongitudinal = p_stream.ReadSingle();
    f_CoefPoissonPrincipal = p_stream.ReadSingle();
    f_Density = p_stream.ReadSingle();
    f_FiberVolumeRatio = p_stream.ReadSingle();
    f_ShearModulus = p_stream.ReadSingle();
}

// Takes the initial values from the class definition, so a new field with an initializer there is
// reset without a change here.
void t_MaterialMechProp::RAZ() {
    *this = t_MaterialMechProp{};
}

void t_MaterialMechProp::TransfererFrom(const t_MaterialMechProp& p_source) {
    *this = p_source;
}

void t_MaterialMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    if (!has_batten_record(p_version))
        return;
    // The five singles take 20 of the record's 276 bytes, so the short string fills 256 whatever
    // the length of its text.
    write_short_string(p_stream, f_identificateur);
    p_stream.WriteSingle(f_YoungModulusLongitudinal);
    p_stream.WriteSingle(f_CoefPoissonPrincipal);
    p_stream.WriteSingle(f_Density);
    p_stream.WriteSingle(f_FiberVolumeRatio);
    p_stream.WriteSingle(f_ShearModulus);
}

// ---- section -------------------------------------------------------------------------------

t_SectionMechProp::t_SectionMechProp(TStream& p_stream, const t_chaine8& p_version) {
    if (!has_batten_record(p_version))
        return;
    f_shape = p_stream.ReadInt32();
    f_width = p_stream.ReadSingle();
    f_thickness = p_stream.ReadSingle();
    f_EA = p_stream.ReadSingle();
    f_EIy = p_stream.ReadSingle();
    f_EIz = p_stream.ReadSingle();
    f_GJ = p_stream.ReadSingle();
    f_ML = p_stream.ReadSingle();
}

void t_SectionMechProp::RAZ() {
    *this = t_SectionMechProp{};
}

void t_SectionMechProp::TransfererFrom(const t_SectionMechProp& p_source) {
    *this = p_source;
}

void t_SectionMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    if (!has_batten_record(p_version))
        return;
    // One 4-byte integer and seven singles: 4 + 7 * 4 = 32 bytes.
    p_stream.WriteInt32(f_shape);
    p_stream.WriteSingle(f_width);
    p_stream.WriteSingle(f_thickness);
    p_stream.WriteSingle(f_EA);
    p_stream.WriteSingle(f_EIy);
    p_stream.WriteSingle(f_EIz);
    p_stream.WriteSingle(f_GJ);
    p_stream.WriteSingle(f_ML);
}

// ---- batten --------------------------------------------------------------------------------

t_BattenMechProp::t_BattenMechProp()
    : f_MaterialProp(std::make_unique<t_MaterialMechProp>()),
      f_NonTaperedSectionProp(std::make_unique<t_SectionMechProp>()),
      f_TaperingParameters(std::make_unique<t_liste_vect3>()) {
    RAZ();
}

// Delegating first creates the three sub-objects, so an older version leaves a reset batten with
// all of them present. Only a presence byte of 0 makes one null.
t_BattenMechProp::t_BattenMechProp(TStream& p_stream, const t_chaine8& p_version) : t_BattenMechProp() {
    if (!has_batten_record(p_version))
        return;
    f_identificateur = read_short_string(p_stream);
    f_description = read_short_string(p_stream);

    // Any byte other than 0 announces a record. With 0 the object made by the default constructor
    // has to be dropped, or absent would read back as present.
    if (p_stream.ReadUInt8() != 0)
        f_MaterialProp = t_MaterialMechProp::LoadFromStream(p_stream, p_version);
    else
        f_MaterialProp.reset();

    if (p_stream.ReadUInt8() != 0)
        f_NonTaperedSectionProp = t_SectionMechProp::LoadFromStream(p_stream, p_version);
    else
        f_NonTaperedSectionProp.reset();

    if (p_stream.ReadUInt8() != 0) {
        // A damaged count must neither allocate wildly nor loop past the end of the stream.
        const int32_t count = p_stream.ReadCount(kTaperingEntryBytes);
        auto list = std::make_unique<t_liste_vect3>();
        // The count is already checked against the bytes left: 30 bytes hold two entries of 12, so
        // 2 is accepted and 3 raises.
        list->SetCapacity(count);
        for (int32_t i = 0; i < count; ++i) {
            t_vect3 entry{};
            entry[0] = p_stream.ReadSingle();
            entry[1] = p_stream.ReadSingle();
            entry[2] = p_stream.ReadSingle();
            list->ajouter(entry);
        }
        f_TaperingParameters = std::move(list);
    } else {
        f_TaperingParameters.reset();
    }

    // The two limits are tested separately: a stream stamped "08072016" has these values but not
    // the flag below.
    if (version_is_after(kVersionBattenLengths, p_version)) {
        f_methodeCalculSectionProp = p_stream.ReadUInt8();
        f_ManufacturingLength = p_stream.ReadSingle();
        f_TestLengthMarginStart = p_stream.ReadSingle();
        f_TestLengthMarginEnd = p_stream.ReadSingle();
        f_TrimOffStart = p_stream.ReadSingle();
        f_TrimOffEnd = p_stream.ReadSingle();
        for (float& value : f_EIyValuesInput)
            value = p_stream.ReadSingle();
    }
    // Only 1 means true here, unlike the presence bytes, where any value but 0 counts.
    if (version_is_after(kVersionBattenTestLengthFlag, p_version))
        f_EIyValuesDefinedOnTestLength = p_stream.ReadUInt8() == 1;
}

std::unique_ptr<t_BattenMechProp> t_BattenMechProp::copie(const t_BattenMechProp& p_source) {
    auto batten = std::make_unique<t_BattenMechProp>();
    batten->TransfererFrom(p_source);
    return batten;
}

// Goes field by field because assignment of this class is deleted; a new field must be added here,
// in TransfererFrom and, if stored, in both stream methods.
void t_BattenMechProp::RAZ() {
    f_identificateur.clear();
    f_description.clear();
    if (f_MaterialProp)
        f_MaterialProp->RAZ();
    if (f_NonTaperedSectionProp)
        f_NonTaperedSectionProp->RAZ();
    f_methodeCalculSectionProp = 0;
    if (f_TaperingParameters)
        f_TaperingParameters->vider();
    f_ManufacturingLength = 0.0f;
    f_TestLengthMarginStart = 0.0f;
    f_TestLengthMarginEnd = 0.0f;
    f_TrimOffStart = 0.0f;
    f_TrimOffEnd = 0.0f;
    f_EIyValuesInput = t_vect5{};
    f_EIyValuesDefinedOnTestLength = false;
}

// Copies into the existing sub-objects, so their addresses stay valid, and shares nothing with the
// source. Without the self test, transferring a batten to itself would create the parts it lacks.
void t_BattenMechProp::TransfererFrom(const t_BattenMechProp& p_source) {
    if (this == &p_source)
        return;
    f_identificateur = p_source.f_identificateur;
    f_description = p_source.f_description;

    if (!f_MaterialProp)
        f_MaterialProp = std::make_unique<t_MaterialMechProp>();
    *f_MaterialProp = p_source.f_MaterialProp ? *p_source.f_MaterialProp : t_MaterialMechProp{};

    if (!f_NonTaperedSectionProp)
        f_NonTaperedSectionProp = std::make_unique<t_SectionMechProp>();
    *f_NonTaperedSectionProp =
        p_source.f_NonTaperedSectionProp ? *p_source.f_NonTaperedSectionProp : t_SectionMechProp{};

    f_methodeCalculSectionProp = p_source.f_methodeCalculSectionProp;

    if (!f_TaperingParameters)
        f_TaperingParameters = std::make_unique<t_liste_vect3>();
    if (p_source.f_TaperingParameters)
        f_TaperingParameters->transfererFrom(*p_source.f_TaperingParameters);
    else
        f_TaperingParameters->vider();

    f_ManufacturingLength = p_source.f_ManufacturingLength;
    f_TestLengthMarginStart = p_source.f_TestLengthMarginStart;
    f_TestLengthMarginEnd = p_source.f_TestLengthMarginEnd;
    f_TrimOffStart = p_source.f_TrimOffStart;
    f_TrimOffEnd = p_source.f_TrimOffEnd;
    f_EIyValuesInput = p_source.f_EIyValuesInput;
    f_EIyValuesDefinedOnTestLength = p_source.f_EIyValuesDefinedOnTestLength;
}

void t_BattenMechProp::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    if (!has_batten_record(p_version))
        return;
    write_short_string(p_stream, f_identificateur);
    write_short_string(p_stream, f_description);

    // The part tests the version again before writing, so it must get the same one; otherwise a
    // presence byte of 1 could stand before an empty record. A copy of a batten without material
    // writes 1 and a reset record where its source writes a single 0.
    write_presence(p_stream, f_MaterialProp != nullptr);
    if (f_MaterialProp)
        f_MaterialProp->ecrire_sur_stream(p_stream, p_version);

    write_presence(p_stream, f_NonTaperedSectionProp != nullptr);
    if (f_NonTaperedSectionProp)
        f_NonTaperedSectionProp->ecrire_sur_stream(p_stream, p_version);

    write_presence(p_stream, f_TaperingParameters != nullptr);
    if (f_TaperingParameters) {
        p_stream.WriteInt32(f_TaperingParameters->GetCount());
        for (const t_vect3& entry : *f_TaperingParameters) {
            p_stream.WriteSingle(entry[0]);
            p_stream.WriteSingle(entry[1]);
            p_stream.WriteSingle(entry[2]);
        }
    }

    // Adds 41 bytes: one for the method code, 20 for the lengths and 20 for the stiffness values.
    if (version_is_after(kVersionBattenLengths, p_version)) {
        p_stream.WriteUInt8(f_methodeCalculSectionProp);
        p_stream.WriteSingle(f_ManufacturingLength);
        p_stream.WriteSingle(f_TestLengthMarginStart);
        p_stream.WriteSingle(f_TestLengthMarginEnd);
        p_stream.WriteSingle(f_TrimOffStart);
        p_stream.WriteSingle(f_TrimOffEnd);
        for (const float value : f_EIyValuesInput)
            p_stream.WriteSingle(value);
    }
    if (version_is_after(kVersionBattenTestLengthFlag, p_version))
        p_stream.WriteUInt8(f_EIyValuesDefinedOnTestLength ? 1 : 0);
}

} // namespace tv
