// The 3D view's named lists kept from one run to the next: view configurations (which display
// switches are on) and stored viewpoints. Each list owns one copy of every record; records go in
// and come out as copies, so that an entry never changes behind the caller's back.
#pragma once

#include "platform/exceptions.h"
#include "settings/config_record.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

template <class Record> class t_listeCopiesRecords {
public:
    t_listeCopiesRecords() = default;
    t_listeCopiesRecords(const t_listeCopiesRecords&) = delete;
    t_listeCopiesRecords& operator=(const t_listeCopiesRecords&) = delete;
    ~t_listeCopiesRecords() { vider(); }

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // A copy of the record; raises the list index error outside 0..count-1.
    Record get_element(int32_t p_indice) const {
        Check(p_indice);
        return *f_items[static_cast<size_t>(p_indice)];
    }
    // Overwrites the record at an existing index; any index past the last appends a copy (the
    // record does not land at that index). A negative index raises the list index error.
    void set_element(int32_t p_indice, const Record& p_record) {
        if (p_indice < 0)
            throw EListError::IndexOutOfBounds(p_indice);
        if (p_indice < GetCount())
            *f_items[static_cast<size_t>(p_indice)] = p_record;
        else
            f_items.push_back(std::make_unique<Record>(p_record));
    }
    void ajouter(const Record& p_record) { f_items.push_back(std::make_unique<Record>(p_record)); }
    // Raises the list index error outside 0..count-1.
    void supprimer(int32_t p_indice) {
        Check(p_indice);
        f_items.erase(f_items.begin() + p_indice);
    }
    // Last first.
    void vider() {
        while (!f_items.empty())
            f_items.pop_back();
    }
    // Copies of every record, in order.
    std::vector<Record> ToVector() const {
        std::vector<Record> records;
        records.reserve(f_items.size());
        for (const auto& item : f_items)
            records.push_back(*item);
        return records;
    }

private:
    void Check(int32_t p_indice) const {
        if (p_indice < 0 || p_indice >= GetCount())
            throw EListError::IndexOutOfBounds(p_indice);
    }

    std::vector<std::unique_ptr<Record>> f_items;
};

class t_listeConfigVisu : public t_listeCopiesRecords<t_configVisu> {};
class t_listeVisuViewPoint : public t_listeCopiesRecords<t_visuViewPoint> {};

} // namespace tv
