// The tape catalogue: the tape products a tape script can name, each with the line a selection
// list shows for it.
#pragma once

#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// One tape product.
class t_itemCatalogueTape {
public:
    // The reference, " > " and the name.
    std::string RetourneLigneCombo() const;

    // ---- accessors named after the fields ----
    const std::string& GetTapeName() const { return f_TapeName; }
    void SetTapeName(const std::string& p_value) { f_TapeName = p_value; }
    float GetTapeWidth() const { return f_TapeWidth; }
    void SetTapeWidth(float p_value) { f_TapeWidth = p_value; }
    const std::string& GetDescription() const { return f_Description; }
    void SetDescription(const std::string& p_value) { f_Description = p_value; }
    const std::string& GetReference() const { return f_Reference; }
    void SetReference(const std::string& p_value) { f_Reference = p_value; }
    float GetSpeed1() const { return f_speed1; }
    void SetSpeed1(float p_value) { f_speed1 = p_value; }
    float GetAcceleration1() const { return f_acceleration1; }
    void SetAcceleration1(float p_value) { f_acceleration1 = p_value; }
    float GetDeceleration1() const { return f_deceleration1; }
    void SetDeceleration1(float p_value) { f_deceleration1 = p_value; }
    float GetSpeed2() const { return f_speed2; }
    void SetSpeed2(float p_value) { f_speed2 = p_value; }
    float GetAcceleration2() const { return f_acceleration2; }
    void SetAcceleration2(float p_value) { f_acceleration2 = p_value; }
    float GetDeceleration2() const { return f_deceleration2; }
    void SetDeceleration2(float p_value) { f_deceleration2 = p_value; }
    float GetDPI() const { return f_DPI; }
    void SetDPI(float p_value) { f_DPI = p_value; }
    float GetMasseTotaleFibreColleGrM2() const { return f_MasseTotaleFibreColleGrM2; }
    void SetMasseTotaleFibreColleGrM2(float p_value) { f_MasseTotaleFibreColleGrM2 = p_value; }
    float GetModuleLongNewtonParDenier() const { return f_ModuleLongNewtonParDenier; }
    void SetModuleLongNewtonParDenier(float p_value) { f_ModuleLongNewtonParDenier = p_value; }
    float GetModuleTransNewtonParDenier() const { return f_ModuleTransNewtonParDenier; }
    void SetModuleTransNewtonParDenier(float p_value) { f_ModuleTransNewtonParDenier = p_value; }
    float GetDenierParBande() const { return f_DenierParBande; }
    void SetDenierParBande(float p_value) { f_DenierParBande = p_value; }
    float GetTapeFibre1_ModuleLongNewtonParDenier() const { return f_TapeFibre1_ModuleLongNewtonParDenier; }
    void SetTapeFibre1_ModuleLongNewtonParDenier(float p_value) {
        f_TapeFibre1_ModuleLongNewtonParDenier = p_value;
    }
    float GetTapeFibre2_ModuleLongNewtonParDenier() const { return f_TapeFibre2_ModuleLongNewtonParDenier; }
    void SetTapeFibre2_ModuleLongNewtonParDenier(float p_value) {
        f_TapeFibre2_ModuleLongNewtonParDenier = p_value;
    }
    float GetTapeFibre1_DenierParBande() const { return f_TapeFibre1_DenierParBande; }
    void SetTapeFibre1_DenierParBande(float p_value) { f_TapeFibre1_DenierParBande = p_value; }
    float GetTapeFibre2_DenierParBande() const { return f_TapeFibre2_DenierParBande; }
    void SetTapeFibre2_DenierParBande(float p_value) { f_TapeFibre2_DenierParBande = p_value; }
    const std::string& GetTapeFibre1_Nature() const { return f_TapeFibre1_Nature; }
    void SetTapeFibre1_Nature(const std::string& p_value) { f_TapeFibre1_Nature = p_value; }
    const std::string& GetTapeFibre2_Nature() const { return f_TapeFibre2_Nature; }
    void SetTapeFibre2_Nature(const std::string& p_value) { f_TapeFibre2_Nature = p_value; }
    float GetPourcentageResine() const { return f_PourcentageResine; }
    void SetPourcentageResine(float p_value) { f_PourcentageResine = p_value; }
    float GetCoefPoissonLT() const { return f_coefPoissonLT; }
    void SetCoefPoissonLT(float p_value) { f_coefPoissonLT = p_value; }
    float GetCoefPoissonTL() const { return f_coefPoissonTL; }
    void SetCoefPoissonTL(float p_value) { f_coefPoissonTL = p_value; }
    float GetModuleCisaillement_NewtonParDenier() const { return f_ModuleCisaillement_NewtonParDenier; }
    void SetModuleCisaillement_NewtonParDenier(float p_value) {
        f_ModuleCisaillement_NewtonParDenier = p_value;
    }
    uint32_t GetDefaultColor() const { return f_DefaultColor; }
    void SetDefaultColor(uint32_t p_value) { f_DefaultColor = p_value; }

    std::string f_TapeName; // product name
    float f_TapeWidth = 0.0f;
    std::string f_Description;
    std::string f_Reference;
    float f_speed1 = 0.0f; // first laying-head speed, acceleration and deceleration
    float f_acceleration1 = 0.0f;
    float f_deceleration1 = 0.0f;
    float f_speed2 = 0.0f; // second set of the same
    float f_acceleration2 = 0.0f;
    float f_deceleration2 = 0.0f;
    float f_DPI = 0.0f;                        // yarn density of the tape
    float f_MasseTotaleFibreColleGrM2 = 0.0f;  // fibre and glue, g/m2
    float f_ModuleLongNewtonParDenier = 0.0f;  // N/den
    float f_ModuleTransNewtonParDenier = 0.0f; // N/den
    float f_DenierParBande = 0.0f;
    float f_TapeFibre1_ModuleLongNewtonParDenier = 0.0f;
    float f_TapeFibre2_ModuleLongNewtonParDenier = 0.0f;
    float f_TapeFibre1_DenierParBande = 0.0f;
    float f_TapeFibre2_DenierParBande = 0.0f;
    std::string f_TapeFibre1_Nature;
    std::string f_TapeFibre2_Nature;
    float f_PourcentageResine = 0.0f;
    float f_coefPoissonLT = 0.0f;
    float f_coefPoissonTL = 0.0f;
    float f_ModuleCisaillement_NewtonParDenier = 0.0f; // N/den
    uint32_t f_DefaultColor = 0;                       // red in the low byte
};

// The tape products, in order, owned, with one display line per product.
class t_CatalogueTape {
public:
    // An empty catalogue with its empty display list.
    t_CatalogueTape();
    t_CatalogueTape(const t_CatalogueTape&) = delete;
    t_CatalogueTape& operator=(const t_CatalogueTape&) = delete;
    ~t_CatalogueTape();

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // Item i; null outside the catalogue.
    t_itemCatalogueTape* get_element(int32_t p_indice) const;
    // Frees item i; nothing outside the catalogue.
    void supprimer(int32_t p_indice);
    // Frees every item, last first.
    void vider();
    // The display line of every item, in order, refilled on each call.
    TStringList& GetListeTapeAffichage();
    const TStringList& ListeTapeAffichage() const { return *f_listeTapeAffichage; }

protected:
    // Appends an item the catalogue then owns. Nothing in the program fills a catalogue yet: a
    // kind of catalogue that is filled from somewhere adds its items through this.
    void AppendItem(std::unique_ptr<t_itemCatalogueTape> p_item) { f_items.push_back(std::move(p_item)); }

private:
    std::vector<std::unique_ptr<t_itemCatalogueTape>> f_items;
    std::unique_ptr<TStringList> f_listeTapeAffichage;
};

} // namespace tv
