// The small optional objects a seam owns when its kind needs them: wave and take-up parameters,
// links of its control points to outside curves, variables driving its control points, named
// points inside a batten, per-eyelet properties of a reef line, FSI settings and additional
// masses; with the lists that hold them.
//
// Records with a block write and read it with the stamp of the stream (the field groups each
// names are present only in streams stamped later than their date). Texts are the 256-byte short
// strings, or the counted UTF-16 strings where a record says so.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;
class VersionStamp;

// ---------------------------------------------------------------------------------------------
// Records the seam block carries field by field
// ---------------------------------------------------------------------------------------------

// Wave (zigzag) laying of a seam; mode -1 lays none.
class t_WaveParams {
public:
    static std::unique_ptr<t_WaveParams> copie(const t_WaveParams& p_source) {
        return std::make_unique<t_WaveParams>(p_source);
    }

    int32_t f_waveMode = -1;
    float f_wavePeriod = 1.0f;
    float f_waveAmp = 0.05f;
    float f_waveStartOffset = 0.0f;
    float f_waveEndOffset = 0.0f;
};

// Take-up of the panels along the seam at its start and end points.
class t_PanelTakeUpParams {
public:
    static std::unique_ptr<t_PanelTakeUpParams> copie(const t_PanelTakeUpParams& p_source) {
        return std::make_unique<t_PanelTakeUpParams>(p_source);
    }

    float f_takeUpValueStartPt = 0.0f;
    float f_takeUpDistanceStartPt = 0.0f;
    float f_takeUpValueEndPt = 0.0f;
    float f_takeUpDistanceEndPt = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// Records with a block of their own
// ---------------------------------------------------------------------------------------------

// A control point of the seam's curve that follows a point of another curve.
class t_LienPointCourbeExterne {
public:
    static constexpr int64_t kBlockBytes = 264;

    static std::unique_ptr<t_LienPointCourbeExterne> copie(const t_LienPointCourbeExterne& p_source) {
        return std::make_unique<t_LienPointCourbeExterne>(p_source);
    }
    void RAZ() { *this = t_LienPointCourbeExterne(); }
    void CopierValeursFrom(const t_LienPointCourbeExterne& p_source) { *this = p_source; }
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    // The fewest bytes a block takes in a stream of that stamp.
    static int64_t MinBlockBytes(const VersionStamp&) { return kBlockBytes; }

    std::string f_CurveIdRef;
    int32_t f_PointIdToMove = -1;
    int32_t f_PointIdRef = -1;
};

// Formula variables that drive the position and the depth of a control point.
class t_VariablePointControle {
public:
    // Two short strings up to the counted-string change; two counts at least after it.
    static constexpr int64_t kBlockBytesShortStrings = 516;
    static constexpr int64_t kMinBlockBytesCountedStrings = 12;

    static std::unique_ptr<t_VariablePointControle> copie(const t_VariablePointControle& p_source) {
        return std::make_unique<t_VariablePointControle>(p_source);
    }
    void RAZ() { *this = t_VariablePointControle(); }
    void CopierValeursFrom(const t_VariablePointControle& p_source) { *this = p_source; }
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    static int64_t MinBlockBytes(const VersionStamp& p_stamp);

    int32_t f_PointId = -1;
    std::string f_VariablePos;
    std::string f_VariableCreux;
};

// A named point inside a batten: a distance along the batten from one of its ends and an offset
// from the batten line in the batten's frame.
class t_BattenInternalPoint {
public:
    static constexpr int64_t kBlockBytes = 272;

    static std::unique_ptr<t_BattenInternalPoint> copie(const t_BattenInternalPoint& p_source) {
        return std::make_unique<t_BattenInternalPoint>(p_source);
    }
    void RAZ() { *this = t_BattenInternalPoint(); }
    void CopierValeursFrom(const t_BattenInternalPoint& p_source) { *this = p_source; }
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    static int64_t MinBlockBytes(const VersionStamp&) { return kBlockBytes; }

    std::string f_PointName;
    // 1 from the batten's finish, any other value from its start; negative: on the batten line,
    // without the offset.
    int32_t f_positionRef = 0;
    float f_position = 0.0f;
    t_vect2 f_offset{};
};

// One eyelet of a reef line.
class t_reefEyeletProp {
public:
    static constexpr int64_t kBlockBytes = 523;

    static std::unique_ptr<t_reefEyeletProp> copie(const t_reefEyeletProp& p_source) {
        return std::make_unique<t_reefEyeletProp>(p_source);
    }
    void RAZ() { *this = t_reefEyeletProp(); }
    void CopierValeursFrom(const t_reefEyeletProp& p_source) { *this = p_source; }
    // The block holds the two position flags the other way round from the fields.
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    static int64_t MinBlockBytes(const VersionStamp&) { return kBlockBytes; }

    float f_position = 0.0f;
    std::string f_VariablePosition;
    bool f_positionRefIsStart = false;
    bool f_positionValueIsRelative = false;
    float f_offset = 0.0f;
    std::string f_VariableOffset;
    bool f_offsetValueIsRelative = false;
};

// The largest node count per batten tube a file may ask of the fluid-structure model. A batten
// takes some tens; a count as read would size the model's mesh unchecked.
inline constexpr int32_t kMaxNodesPerBattenTube = 10000;

// A batten in the fluid-structure model; -1 leaves a value unset.
class t_battenFSISettings {
public:
    static std::unique_ptr<t_battenFSISettings> copie(const t_battenFSISettings& p_source) {
        return std::make_unique<t_battenFSISettings>(p_source);
    }
    void RAZ() { *this = t_battenFSISettings(); }
    // Takes the source's values; no source resets to the defaults.
    void TransfererFrom(const t_battenFSISettings* p_source);
    // Floats within 0.0001 of each other, the same node count and the same flags.
    bool IsSameAs(const t_battenFSISettings& p_source) const;
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

    float f_BattenTrimmingCableStiffness = -1.0f;
    float f_ExtendBattenForStayAttachment = -1.0f;
    int32_t f_MinNumberOfNodesPerBattenTubeForFSI = -1;
    bool f_FixRotationStart = true;
    bool f_FixRotationEnd = true;
    bool f_NonSlidingBatten = false;
};

// An additional seam in the fluid-structure model.
class t_additionalSeamFSISettings {
public:
    static std::unique_ptr<t_additionalSeamFSISettings> copie(const t_additionalSeamFSISettings& p_source) {
        return std::make_unique<t_additionalSeamFSISettings>(p_source);
    }
    void RAZ() { *this = t_additionalSeamFSISettings(); }
    void TransfererFrom(const t_additionalSeamFSISettings* p_source);
    bool IsSameAs(const t_additionalSeamFSISettings& p_source) const;
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

    bool f_AdjustSeamStartFSI = true;
    bool f_AdjustSeamEndFSI = true;
};

// Masses added along a seam: at each end (kg) and per length (kg per metre), each possibly
// driven by a variable.
class t_additionalMassSettings {
public:
    static constexpr int64_t kBlockBytes = 780;

    static std::unique_ptr<t_additionalMassSettings> copie(const t_additionalMassSettings& p_source) {
        return std::make_unique<t_additionalMassSettings>(p_source);
    }
    void RAZ() { *this = t_additionalMassSettings(); }
    void TransfererFrom(const t_additionalMassSettings* p_source);
    // No mass above a milligram and no variable.
    bool isEmpty() const;
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

    float f_StartExtMassKG = 0.0f;
    float f_EndExtMassKG = 0.0f;
    float f_LinearMassKGpM = 0.0f;
    std::string f_VariableStartExtMass;
    std::string f_VariableEndExtMass;
    std::string f_VariableLinearMass;
};

// ---------------------------------------------------------------------------------------------
// Lists of records
// ---------------------------------------------------------------------------------------------

// An ordered list owning its records. Its block is a 32-bit count and the records' blocks in
// order; reading empties the list first and leaves it empty when the block is bad.
template <class Derived, class T> class t_ListeRecordsCouture : public TOwnedList<T> {
public:
    t_ListeRecordsCouture() = default;
    // copie: a copy of every record.
    t_ListeRecordsCouture(const t_ListeRecordsCouture& p_source) : TOwnedList<T>() { AppendCopies(p_source); }
    static std::unique_ptr<Derived> copie(const Derived& p_source) {
        return std::make_unique<Derived>(p_source);
    }

    // Empties the list, then appends a copy of every record of the source, in order.
    void CopierValeursFrom(const Derived& p_source) {
        if (&p_source == this)
            return;
        vider();
        AppendCopies(p_source);
    }
    // The record itself, still owned by the list; nullptr out of range.
    T* get_element(int32_t p_indice) const {
        if (p_indice < 0 || p_indice >= this->GetCount())
            return nullptr;
        return this->Items(p_indice);
    }
    int32_t ajouter(std::unique_ptr<T> p_element) { return this->Add(std::move(p_element)); }
    // Frees and removes the record; an index out of range does nothing.
    void supprimer(int32_t p_indice) {
        if (p_indice >= 0 && p_indice < this->GetCount())
            this->Delete(p_indice);
    }
    // Frees every record, from the last.
    void vider() { this->Clear(); }

    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

private:
    void AppendCopies(const t_ListeRecordsCouture& p_source) {
        for (int32_t i = 0; i < p_source.GetCount(); ++i)
            this->Add(std::make_unique<T>(*p_source.Items(i)));
    }
};

class t_ListeLienPointCourbeExterne
    : public t_ListeRecordsCouture<t_ListeLienPointCourbeExterne, t_LienPointCourbeExterne> {};

class t_ListeVariablePointControle
    : public t_ListeRecordsCouture<t_ListeVariablePointControle, t_VariablePointControle> {};

class t_listeBattenInternalPoint
    : public t_ListeRecordsCouture<t_listeBattenInternalPoint, t_BattenInternalPoint> {
public:
    using t_ListeRecordsCouture::CopierValeursFrom;
    // No source leaves the list empty.
    void CopierValeursFrom(const t_listeBattenInternalPoint* p_source) {
        if (p_source == nullptr)
            vider();
        else
            CopierValeursFrom(*p_source);
    }
};

class t_listeReefEyeletProp : public t_ListeRecordsCouture<t_listeReefEyeletProp, t_reefEyeletProp> {
public:
    using t_ListeRecordsCouture::CopierValeursFrom;
    // No source leaves the list empty.
    void CopierValeursFrom(const t_listeReefEyeletProp* p_source) {
        if (p_source == nullptr)
            vider();
        else
            CopierValeursFrom(*p_source);
    }
};

extern template class t_ListeRecordsCouture<t_ListeLienPointCourbeExterne, t_LienPointCourbeExterne>;
extern template class t_ListeRecordsCouture<t_ListeVariablePointControle, t_VariablePointControle>;
extern template class t_ListeRecordsCouture<t_listeBattenInternalPoint, t_BattenInternalPoint>;
extern template class t_ListeRecordsCouture<t_listeReefEyeletProp, t_reefEyeletProp>;

} // namespace tv
