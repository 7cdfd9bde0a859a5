// Mechanical properties of a sail batten: its material, a cross-section and the batten record that
// owns one of each with its tapering and test lengths. A batten seam stores the batten record in
// the sail design stream; the byte layout below is that stream's and must not change.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;

// Streams stamped on or before this date hold no batten record at all.
inline constexpr const char* kVersionBattenMechProp = "21052014";
// After this date the method code, the five lengths and the five stiffness values follow.
inline constexpr const char* kVersionBattenLengths = "06072016";
// After this date the flag telling whether the stiffness values refer to the test length follows.
inline constexpr const char* kVersionBattenTestLengthFlag = "10072016";

class t_MaterialMechProp {
public:
    t_MaterialMechProp() = default;
    // Reads the record (nothing before the batten version).
    t_MaterialMechProp(TStream& p_stream, const t_chaine8& p_version);
    static std::unique_ptr<t_MaterialMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
        return std::make_unique<t_MaterialMechProp>(p_stream, p_version);
    }

    void RAZ();
    void TransfererFrom(const t_MaterialMechProp& p_source);
    // 276 bytes after the batten version, nothing before.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    std::string f_identificateur;
    float f_YoungModulusLongitudinal = 0.0f;
    float f_CoefPoissonPrincipal = 0.0f;
    float f_Density = 0.0f;
    float f_FiberVolumeRatio = 0.0f;
    float f_ShearModulus = 0.0f;
};

class t_SectionMechProp {
public:
    t_SectionMechProp() = default;
    t_SectionMechProp(TStream& p_stream, const t_chaine8& p_version);
    static std::unique_ptr<t_SectionMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
        return std::make_unique<t_SectionMechProp>(p_stream, p_version);
    }

    void RAZ();
    void TransfererFrom(const t_SectionMechProp& p_source);
    // 32 bytes after the batten version, nothing before.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    int32_t f_shape = 0;
    float f_width = 0.0f;
    float f_thickness = 0.0f;
    float f_EA = 0.0f;
    float f_EIy = 0.0f;
    float f_EIz = 0.0f;
    float f_GJ = 0.0f;
    float f_ML = 0.0f;
};

class t_BattenMechProp {
public:
    // An empty material, section and tapering list, every value reset.
    t_BattenMechProp();
    // Reads the record. A sub-object whose presence byte is 0 is absent afterwards. A tapering
    // count below 0 or larger than the bytes left can hold raises EReadError before allocating.
    t_BattenMechProp(TStream& p_stream, const t_chaine8& p_version);
    static std::unique_ptr<t_BattenMechProp> LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
        return std::make_unique<t_BattenMechProp>(p_stream, p_version);
    }
    // A new batten holding the source's values, its three sub-objects present.
    static std::unique_ptr<t_BattenMechProp> copie(const t_BattenMechProp& p_source);

    t_BattenMechProp(const t_BattenMechProp&) = delete;
    t_BattenMechProp& operator=(const t_BattenMechProp&) = delete;

    // Resets the values; the sub-objects that are present stay present.
    void RAZ();
    // Afterwards the three sub-objects are present (reset ones where the source has none).
    void TransfererFrom(const t_BattenMechProp& p_source);
    // Nothing on or before the batten version.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    std::string f_identificateur;
    std::string f_description;
    std::unique_ptr<t_MaterialMechProp> f_MaterialProp;
    std::unique_ptr<t_SectionMechProp> f_NonTaperedSectionProp;
    uint8_t f_methodeCalculSectionProp = 0;
    std::unique_ptr<t_liste_vect3> f_TaperingParameters;
    float f_ManufacturingLength = 0.0f;
    float f_TestLengthMarginStart = 0.0f;
    float f_TestLengthMarginEnd = 0.0f;
    float f_TrimOffStart = 0.0f;
    float f_TrimOffEnd = 0.0f;
    t_vect5 f_EIyValuesInput{};
    bool f_EIyValuesDefinedOnTestLength = false;
};

} // namespace tv
