/*
 * Holds the tape products and builds their display lines when asked. supprimer and vider leave the
 * display list untouched, so ListeTapeAffichage can still show removed products until
 * GetListeTapeAffichage is called again.
 */
#include "layout_scripts/tape_catalogue.h"

namespace tv {

std::string t_itemCatalogueTape::RetourneLigneCombo() const {
    return f_Reference + " > " + f_TapeName;
}

t_CatalogueTape::t_CatalogueTape() : f_listeTapeAffichage(std::make_unique<TStringList>()) {}

t_CatalogueTape::~t_CatalogueTape() {
    vider();
}

t_itemCatalogueTape* t_CatalogueTape::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_items[static_cast<size_t>(p_indice)].get();
}

void t_CatalogueTape::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_items.erase(f_items.begin() + p_indice);
}

void t_CatalogueTape::vider() {
    // Taking the last item each time spares the vector from shifting the remaining ones.
    while (!f_items.empty())
        supprimer(GetCount() - 1);
}

TStringList& t_CatalogueTape::GetListeTapeAffichage() {
    f_listeTapeAffichage->Clear();
    for (const auto& item : f_items)
        f_listeTapeAffichage->Add(item->RetourneLigneCombo());
    return *f_listeTapeAffichage;
}

} // namespace tv
