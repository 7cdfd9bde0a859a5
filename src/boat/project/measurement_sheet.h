// What a project needs of its measurement sheets and sail data lists. The sheets themselves
// (boat, mainsail, genoa, gaff and spinnaker forms) are built above this library: their module
// implements IMeasurementSheet, registers its classes by name in ClassRegistry<IMeasurementSheet>
// and installs the factory of the sail data list. A sheet whose class no one registered is kept
// as an opaque sheet: its name and stored bytes, written back unchanged.
#pragma once

#include "foundation/types.h"
#include "platform/exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStream;

// The sail order form list of a project, read and written as one block.
class ISailSpecList {
public:
    virtual ~ISailSpecList() = default;
    // The block's own stamp is at its head. Returns the opaque 32-bit value stored with it.
    virtual int32_t LoadFromStream(TStream& p_stream) = 0;
    // Written with its stamp; p_reservedValue is the project's opaque 32-bit value.
    virtual void SaveToStream(TStream& p_stream, const t_chaine8& p_stamp, int32_t p_reservedValue) const = 0;
};

// The list a project reads its sail data into; nil while no module installed one.
using SailSpecListFactory = std::function<std::unique_ptr<ISailSpecList>()>;
// Installs the factory and returns the one it replaces.
SailSpecListFactory set_sail_spec_list_factory(SailSpecListFactory p_factory);
const SailSpecListFactory& sail_spec_list_factory();

// A stored sheet whose text its class cannot read (no well-formed XML, a value that does not
// convert). Raised after the sheet's bytes were read: the project keeps them as an opaque sheet.
class EStoredSheetUnreadable : public Exception {
public:
    using Exception::Exception;
};

class IMeasurementSheet {
public:
    enum class Kind { Boat, Mainsail, Genoa, Gaff, Other };

    virtual ~IMeasurementSheet() = default;
    // The name the class is registered and stored under.
    virtual std::string GetClassName() const = 0;
    // The sheet's own stream form.
    virtual void LoadFromStream(TStream& p_stream) = 0;
    virtual void SaveToStream(TStream& p_stream) const = 0;
    // Called when the project has read and bound its sheets: from then on the sheet writes the
    // bytes it was read from while its own writer still gives the text it gives now.
    virtual void KeepStoredForm() {}
    virtual std::unique_ptr<IMeasurementSheet> GetCopie() const = 0;
    virtual void InitWithListeSailSpec(const ISailSpecList* p_sailSpecs, bool p_force) = 0;
    // Subclasses answer their base's kind.
    virtual Kind GetKind() const = 0;
    // Of a mainsail sheet: its maximum luff (a hoist a boat sheet may take); 0 for others.
    virtual float MaximumLuff() const { return 0; }

    // The sail of boat 0 the sheet describes, and its name.
    int32_t f_idVoile = -1;
    std::string f_identificateur;
    // Of a boat sheet: the mast values older projects take from the mainsail sheet, and the
    // mainsail and genoa sheets it refers to (owned by the project).
    float f_MainMaxLuffToTopMast = 0;
    float f_TackToBackStay = 0;
    float f_CraneLength = 0;
    IMeasurementSheet* f_PriseCoteGvRef = nullptr;
    IMeasurementSheet* f_PriseCoteGeRef = nullptr;
    // Of a mainsail sheet: the values a boat sheet takes.
    float f_B_MAXLUFFTOTOPMAST = 0;
    float f_B_TACKBACKSTAY = 0;
    float f_B_CRANE = 0;
};

// A sheet of a class no one registered: its name and stored bytes, kept as they were read.
class t_OpaqueSheet : public IMeasurementSheet {
public:
    explicit t_OpaqueSheet(std::string p_className) : f_className(std::move(p_className)) {}
    std::string GetClassName() const override { return f_className; }
    // An Int64 byte count and the bytes.
    void LoadFromStream(TStream& p_stream) override;
    void SaveToStream(TStream& p_stream) const override;
    std::unique_ptr<IMeasurementSheet> GetCopie() const override;
    void InitWithListeSailSpec(const ISailSpecList* /*p_sailSpecs*/, bool /*p_force*/) override {}
    Kind GetKind() const override { return Kind::Other; }
    const std::vector<uint8_t>& GetBytes() const { return f_bytes; }

private:
    std::string f_className;
    std::vector<uint8_t> f_bytes;
};

// The project's sheets, owned.
class t_ListePriseCotesOD {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    int32_t Ajouter(std::unique_ptr<IMeasurementSheet> p_sheet);
    // Nil outside the list.
    IMeasurementSheet* get_PriseCotesOD(int32_t p_indice) const;
    IMeasurementSheet* PriseCotesOD(int32_t p_indice) const { return get_PriseCotesOD(p_indice); }
    // Frees the sheet; nothing outside the list.
    void Supprimer(int32_t p_indice);
    void vider();

private:
    std::vector<std::unique_ptr<IMeasurementSheet>> f_elements;
};

} // namespace tv
