/*
 * Reads layout file names by index and stores order values at their parameter's index.
 */
#include "shell/partner_orders.h"

#include "measurement/sail_order.h"

namespace tv {

const std::string& t_infosTN::LayoutFile(const std::array<std::string, kLayoutFiles>& p_files, int32_t i) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return i >= 0 && i < kLayoutFiles ? p_files[static_cast<size_t>(i)] : none;
}

void SetSpecValueByName(const std::string& p_name, const std::string& p_value,
                        const t_ListeSailSpecParam& p_params, bool p_reset, TStringList& p_values) {
    if (p_reset) {
        p_values.Clear();
        for (int32_t i = 0; i < p_params.GetCount(); ++i)
            p_values.Add("");
    }
    // The reset is already done, so an unknown name still leaves the list emptied.
    const int32_t k = p_params.IndexOfName(p_name);
    if (k < 0)
        return;
    while (p_values.GetCount() <= k)
        p_values.Add("");
    const std::string_view folder(kOrderDesignFolder);
    const bool inFolder = p_value.starts_with(folder);
    // Only a leading folder is cut; subfolders behind it stay in the value.
    p_values.SetStrings(k, inFolder ? p_value.substr(folder.size()) : p_value);
}

} // namespace tv
