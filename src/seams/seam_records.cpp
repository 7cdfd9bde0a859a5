/*
 * Writes and reads small seam records field by field, in a binary layout that carries no field
 * names or tags. Each EcrireSurStream therefore has to match its LoadFromStream in order, type and
 * version test, or every later read is shifted. The version passed in decides which fields are
 * present; some records ignore it and have a single layout. The list template at the end stores a
 * count followed by the elements and hands each of them the same version, so a whole list is in
 * one format.
 */
#include "seams/seam_records.h"

#include "foundation/tolerances.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <cmath>
#include <limits>

namespace tv {

namespace {

// The counted strings replace the short strings of the control-point variables.
constexpr VersionDate kVariablesCountedStringsDate("12092019");
// Each of these dates opens a group of fields. Writer and reader test the same constant, so
// altering one changes how existing streams are parsed.
constexpr VersionDate kBattenFSIDate("23012020");
constexpr VersionDate kNonSlidingBattenDate("06032023");
constexpr VersionDate kAdditionalSeamFSIDate("16062021");
constexpr VersionDate kAdditionalMassDate("04022020");

// Two batten FSI values are the same within this.
constexpr float kBattenFSITolerance = 0.0001f;

} // namespace

// ---------------------------------------------------------------------------------------------
// t_LienPointCourbeExterne
// ---------------------------------------------------------------------------------------------

void t_LienPointCourbeExterne::EcrireSurStream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
    write_short_string(p_stream, f_CurveIdRef);
    p_stream.WriteInt32(f_PointIdToMove);
    p_stream.WriteInt32(f_PointIdRef);
}

void t_LienPointCourbeExterne::LoadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/) {
    f_CurveIdRef = read_short_string(p_stream);
    f_PointIdToMove = p_stream.ReadInt32();
    f_PointIdRef = p_stream.ReadInt32();
}

// ---------------------------------------------------------------------------------------------
// t_VariablePointControle
// ---------------------------------------------------------------------------------------------

int64_t t_VariablePointControle::MinBlockBytes(const VersionStamp& p_stamp) {
    // Has to use the same date test as the two stream methods, because the list loader passes this
    // size to ReadCount. With counted strings it is only a minimum, as their lengths vary.
    return version_is_after(kVariablesCountedStringsDate, p_stamp) ? kMinBlockBytesCountedStrings
                                                                   : kBlockBytesShortStrings;
}

void t_VariablePointControle::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteInt32(f_PointId);
    if (version_is_after(kVariablesCountedStringsDate, VersionStamp(p_version))) {
        write_string_to_stream(p_stream, f_VariablePos);
        write_string_to_stream(p_stream, f_VariableCreux);
    } else {
        write_short_string(p_stream, f_VariablePos);
        write_short_string(p_stream, f_VariableCreux);
    }
}

void t_VariablePointControle::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    f_PointId = p_stream.ReadInt32();
    // The branch follows the version passed in, so records with short strings still load. Taking
    // the wrong branch would misread both strings and everything after them.
    if (version_is_after(kVariablesCountedStringsDate, VersionStamp(p_version))) {
        f_VariablePos = read_string_from_stream(p_stream);
        f_VariableCreux = read_string_from_stream(p_stream);
    } else {
        f_VariablePos = read_short_string(p_stream);
        f_VariableCreux = read_short_string(p_stream);
    }
}

// ---------------------------------------------------------------------------------------------
// t_BattenInternalPoint
// ---------------------------------------------------------------------------------------------

void t_BattenInternalPoint::EcrireSurStream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
    write_short_string(p_stream, f_PointName);
    p_stream.WriteInt32(f_positionRef);
    p_stream.WriteSingle(f_position);
    p_stream.WriteSingle(f_offset[0]);
    p_stream.WriteSingle(f_offset[1]);
}

void t_BattenInternalPoint::LoadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/) {
    f_PointName = read_short_string(p_stream);
    f_positionRef = p_stream.ReadInt32();
    f_position = p_stream.ReadSingle();
    f_offset[0] = p_stream.ReadSingle();
    f_offset[1] = p_stream.ReadSingle();
}

// ---------------------------------------------------------------------------------------------
// t_reefEyeletProp
// ---------------------------------------------------------------------------------------------

void t_reefEyeletProp::EcrireSurStream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
    // Position and offset are each stored as value, variable name, then flags. The position has
    // two flags and the offset only one, so the two groups differ in layout.
    p_stream.WriteSingle(f_position);
    write_short_string(p_stream, f_VariablePosition);
    p_stream.WriteBoolean(f_positionValueIsRelative);
    p_stream.WriteBoolean(f_positionRefIsStart);
    p_stream.WriteSingle(f_offset);
    write_short_string(p_stream, f_VariableOffset);
    p_stream.WriteBoolean(f_offsetValueIsRelative);
}

void t_reefEyeletProp::LoadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/) {
    f_position = p_stream.ReadSingle();
    f_VariablePosition = read_short_string(p_stream);
    f_positionValueIsRelative = p_stream.ReadBoolean();
    f_positionRefIsStart = p_stream.ReadBoolean();
    f_offset = p_stream.ReadSingle();
    f_VariableOffset = read_short_string(p_stream);
    f_offsetValueIsRelative = p_stream.ReadBoolean();
}

// ---------------------------------------------------------------------------------------------
// t_battenFSISettings
// ---------------------------------------------------------------------------------------------

void t_battenFSISettings::TransfererFrom(const t_battenFSISettings* p_source) {
    // A null source is a valid request to go back to the reset state, so callers need not test the
    // pointer first.
    if (p_source == nullptr)
        RAZ();
    else
        *this = *p_source;
}

// Compares the two floats within 0.0001 and the rest exactly: a stiffness of 2.00005 matches 2.0,
// while 2.001 does not. A NaN in either float gives false, even against itself. Because of the
// tolerance, A matching B and B matching C does not prove that A matches C.
bool t_battenFSISettings::IsSameAs(const t_battenFSISettings& p_source) const {
    return std::fabs(f_BattenTrimmingCableStiffness - p_source.f_BattenTrimmingCableStiffness) <=
               kBattenFSITolerance &&
           std::fabs(f_ExtendBattenForStayAttachment - p_source.f_ExtendBattenForStayAttachment) <=
               kBattenFSITolerance &&
           f_MinNumberOfNodesPerBattenTubeForFSI == p_source.f_MinNumberOfNodesPerBattenTubeForFSI &&
           f_FixRotationStart == p_source.f_FixRotationStart &&
           f_FixRotationEnd == p_source.f_FixRotationEnd && f_NonSlidingBatten == p_source.f_NonSlidingBatten;
}

void t_battenFSISettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    if (version_is_after(kBattenFSIDate, stamp)) {
        p_stream.WriteSingle(f_BattenTrimmingCableStiffness);
        p_stream.WriteSingle(f_ExtendBattenForStayAttachment);
        p_stream.WriteInt32(f_MinNumberOfNodesPerBattenTubeForFSI);
        p_stream.WriteBoolean(f_FixRotationStart);
        p_stream.WriteBoolean(f_FixRotationEnd);
    }
    // Tested apart from the group above because this flag has a later date: a stamp between the
    // two dates gets the five fields and stops there.
    if (version_is_after(kNonSlidingBattenDate, stamp))
        p_stream.WriteBoolean(f_NonSlidingBatten);
}

void t_battenFSISettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    // When the test fails nothing is read and the members keep the values they had before the
    // call, so a reused record has to be reset beforehand if defaults are wanted.
    if (version_is_after(kBattenFSIDate, stamp)) {
        f_BattenTrimmingCableStiffness = p_stream.ReadSingle();
        f_ExtendBattenForStayAttachment = p_stream.ReadSingle();
        // -1 (or below) is "not set" and stays as read.
        f_MinNumberOfNodesPerBattenTubeForFSI =
            p_stream.ReadBounded(std::numeric_limits<int32_t>::min(), kMaxNodesPerBattenTube);
        f_FixRotationStart = p_stream.ReadBoolean();
        f_FixRotationEnd = p_stream.ReadBoolean();
    }
    if (version_is_after(kNonSlidingBattenDate, stamp))
        f_NonSlidingBatten = p_stream.ReadBoolean();
}

// ---------------------------------------------------------------------------------------------
// t_additionalSeamFSISettings
// ---------------------------------------------------------------------------------------------

void t_additionalSeamFSISettings::TransfererFrom(const t_additionalSeamFSISettings* p_source) {
    if (p_source == nullptr)
        RAZ();
    else
        *this = *p_source;
}

bool t_additionalSeamFSISettings::IsSameAs(const t_additionalSeamFSISettings& p_source) const {
    return f_AdjustSeamStartFSI == p_source.f_AdjustSeamStartFSI &&
           f_AdjustSeamEndFSI == p_source.f_AdjustSeamEndFSI;
}

void t_additionalSeamFSISettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    // A version that fails the test gets no bytes at all, not even default flags, so the loader
    // has to return on the same condition.
    if (!version_is_after(kAdditionalSeamFSIDate, VersionStamp(p_version)))
        return;
    p_stream.WriteBoolean(f_AdjustSeamStartFSI);
    p_stream.WriteBoolean(f_AdjustSeamEndFSI);
}

void t_additionalSeamFSISettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    if (!version_is_after(kAdditionalSeamFSIDate, VersionStamp(p_version)))
        return;
    f_AdjustSeamStartFSI = p_stream.ReadBoolean();
    f_AdjustSeamEndFSI = p_stream.ReadBoolean();
}

// ---------------------------------------------------------------------------------------------
// t_additionalMassSettings
// ---------------------------------------------------------------------------------------------

void t_additionalMassSettings::TransfererFrom(const t_additionalMassSettings* p_source) {
    // The whole-object copy also takes the three variable names, so a member added to the record
    // needs no change here.
    if (p_source == nullptr)
        RAZ();
    else
        *this = *p_source;
}

bool t_additionalMassSettings::isEmpty() const {
    // A variable name alone makes the record non-empty, even when all three masses are zero. The
    // masses are compared without taking their absolute value, so a negative one counts as
    // negligible.
    return f_StartExtMassKG <= kNegligibleMass && f_EndExtMassKG <= kNegligibleMass &&
           f_LinearMassKGpM <= kNegligibleMass && f_VariableStartExtMass.empty() &&
           f_VariableEndExtMass.empty() && f_VariableLinearMass.empty();
}

void t_additionalMassSettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    // The three masses and three names stand or fall together under one date; writing only part of
    // the group would shift every read after it.
    if (!version_is_after(kAdditionalMassDate, VersionStamp(p_version)))
        return;
    p_stream.WriteSingle(f_StartExtMassKG);
    p_stream.WriteSingle(f_EndExtMassKG);
    p_stream.WriteSingle(f_LinearMassKGpM);
    write_short_string(p_stream, f_VariableStartExtMass);
    write_short_string(p_stream, f_VariableEndExtMass);
    write_short_string(p_stream, f_VariableLinearMass);
}

void t_additionalMassSettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    if (!version_is_after(kAdditionalMassDate, VersionStamp(p_version)))
        return;
    f_StartExtMassKG = p_stream.ReadSingle();
    f_EndExtMassKG = p_stream.ReadSingle();
    f_LinearMassKGpM = p_stream.ReadSingle();
    f_VariableStartExtMass = read_short_string(p_stream);
    f_VariableEndExtMass = read_short_string(p_stream);
    f_VariableLinearMass = read_short_string(p_stream);
}

// ---------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------

template <class Derived, class T>
void t_ListeRecordsCouture<Derived, T>::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteInt32(this->GetCount());
    for (int32_t i = 0; i < this->GetCount(); ++i)
        this->Items(i)->EcrireSurStream(p_stream, p_version);
}

// Replaces the content of the list: either every element is loaded, or the list ends up empty and
// the exception goes on to the caller. T needs a default constructor, a static MinBlockBytes and
// its own LoadFromStream.
template <class Derived, class T>
void t_ListeRecordsCouture<Derived, T>::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    vider();
    try {
        // MinBlockBytes gives the fewest bytes one element takes in this version; for
        // t_VariablePointControle it depends on the string format. The count is read inside the
        // try, so a failure here is handled like one in an element.
        const int32_t n = p_stream.ReadCount(T::MinBlockBytes(VersionStamp(p_version)));
        this->SetCapacity(n);
        for (int32_t i = 0; i < n; ++i) {
            auto element = std::make_unique<T>();
            element->LoadFromStream(p_stream, p_version);
            // Added only once it has loaded in full. If its load throws, the unique_ptr frees the
            // partial element and the list never holds it.
            this->Add(std::move(element));
        }
    } catch (...) {
        // Half a list would pass for the whole one.
        vider();
        throw;
    }
}

// The template's stream methods are defined in this source file, so other files can link only to
// the instantiations named here. A new list of records needs its own line.
template class t_ListeRecordsCouture<t_ListeLienPointCourbeExterne, t_LienPointCourbeExterne>;
template class t_ListeRecordsCouture<t_ListeVariablePointControle, t_VariablePointControle>;
template class t_ListeRecordsCouture<t_listeBattenInternalPoint, t_BattenInternalPoint>;
template class t_ListeRecordsCouture<t_listeReefEyeletProp, t_reefEyeletProp>;

} // namespace tv
