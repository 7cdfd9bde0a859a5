/*
 * Carries values between a form's controls and a sheet's fields. show_field and read_field ask the
 * binding for a pointer to the sheet's field, and std::visit uses that pointer's type to pick the
 * show_value or read_value overload. The overload then tries the control's type by qobject_cast. A
 * control of a type the overload does not handle, or a null one, changes nothing.
 */
#include "geometry_forms/field_binding.h"

#include "foundation/units.h"
#include "geometry_forms/form_controls.h"
#include "geometry_forms/form_text.h"
#include "measurement/prise_cotes.h"
#include "platform/text_utils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tv {

namespace {

bool shown_empty(const FieldShow& p_show, float p_value) {
    switch (p_show.empty) {
    case FieldShow::Empty::AtOrBelow:
        return !(p_value > p_show.bound);
    case FieldShow::Empty::Below:
        return p_value < p_show.bound;
    case FieldShow::Empty::AtOrAbove:
        return p_value >= p_show.bound;
    case FieldShow::Empty::Never:
        break;
    }
    return false;
}

void show_value(const FieldBinding& p_binding, const std::string& p_text) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(p_binding.control))
        set_memo_sheet_text(memo, p_text);
    else if (auto* combo = qobject_cast<QComboBox*>(p_binding.control))
        combo->setEditText(form_text(p_text));
    else if (auto* check = qobject_cast<QCheckBox*>(p_binding.control))
        check->setChecked(text_to_bool(p_text, false));
    else if (auto* edit = qobject_cast<QLineEdit*>(p_binding.control))
        edit->setText(form_text(p_text));
}

void show_value(const FieldBinding& p_binding, int32_t p_value) {
    const auto count = static_cast<int32_t>(p_binding.choices.size());
    if (count > 0) {
        // With three radios and fallbackChoice 0, the value 2 checks the third radio and 7 or -1
        // the first. The fallback is used as an index unchecked, so it must be a valid place in
        // choices.
        const int32_t place = p_value >= 0 && p_value < count ? p_value : p_binding.fallbackChoice;
        p_binding.choices[static_cast<size_t>(place)]->setChecked(true);
    } else if (auto* check = qobject_cast<QCheckBox*>(p_binding.control)) {
        check->setChecked(p_value == 1);
    }
}

void show_value(const FieldBinding& p_binding, bool p_value) {
    if (auto* check = qobject_cast<QCheckBox*>(p_binding.control))
        check->setChecked(p_value);
}

void show_value(const FieldBinding& p_binding, float p_value) {
    if (auto* edit = qobject_cast<QLineEdit*>(p_binding.control))
        edit->setText(shown_empty(p_binding.show, p_value) ? QString()
                                                           : measure_text(p_binding.kind, p_value));
}

// Dates have controls of their own.
void show_value(const FieldBinding& /*p_binding*/, double /*p_date*/) {}

// Only a line edit heeds p_binding.trimmed; a memo or a combo box gives its text with the blanks
// kept.
void read_value(const FieldBinding& p_binding, std::string& pv_text) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(p_binding.control))
        pv_text = memo_sheet_text(memo);
    else if (const auto* combo = qobject_cast<const QComboBox*>(p_binding.control))
        pv_text = combo->currentText().toStdString();
    else if (const auto* check = qobject_cast<const QCheckBox*>(p_binding.control))
        pv_text = bool_to_text(check->isChecked());
    else if (const auto* edit = qobject_cast<const QLineEdit*>(p_binding.control))
        pv_text = p_binding.trimmed ? trim_text(edit->text().toStdString()) : edit->text().toStdString();
}

void read_value(const FieldBinding& p_binding, int32_t& pv_value) {
    if (!p_binding.choices.empty()) {
        // Set first, so that it stands when the loop finds no checked radio.
        pv_value = p_binding.fallbackChoice;
        for (size_t place = 0; place < p_binding.choices.size(); ++place)
            if (p_binding.choices[place]->isChecked())
                pv_value = static_cast<int32_t>(place);
    } else if (const auto* check = qobject_cast<const QCheckBox*>(p_binding.control)) {
        pv_value = check->isChecked() ? 1 : 0;
    }
}

void read_value(const FieldBinding& p_binding, bool& pv_value) {
    if (const auto* check = qobject_cast<const QCheckBox*>(p_binding.control))
        pv_value = check->isChecked();
}

void read_value(const FieldBinding& p_binding, float& pv_value) {
    const auto* edit = qobject_cast<const QLineEdit*>(p_binding.control);
    if (!edit)
        return;
    const FieldShow& show = p_binding.show;
    // Tested before read_measure, because this mode treats a blank text differently from an
    // unreadable one. With blank_below(0, -1), blanks store -1, while a text that read_measure
    // refuses leaves the field as it was.
    if (show.unreadable == FieldShow::Unreadable::NotGivenWhenEmpty && edit->text().trimmed().isEmpty()) {
        pv_value = show.notGiven;
        return;
    }
    bool ok = false;
    const float value = read_measure(p_binding.kind, edit, ok);
    // When the reading fails and the mode is not NotGiven, neither branch runs and the sheet keeps
    // its value.
    if (ok)
        pv_value = value;
    else if (show.unreadable == FieldShow::Unreadable::NotGiven)
        pv_value = show.notGiven;
}

void read_value(const FieldBinding& /*p_binding*/, double& /*pv_date*/) {}

} // namespace

// The binding casts the sheet to its own kind without a check, so p_sheet must be of the kind the
// binding was made for; the same holds for read_field.
void show_field(const FieldBinding& p_binding, t_PriseCotesOD& p_sheet) {
    std::visit([&](auto* p_value) { show_value(p_binding, *p_value); }, p_binding.value(p_sheet));
}

void read_field(const FieldBinding& p_binding, t_PriseCotesOD& p_sheet) {
    // The pointer leads into p_sheet itself, so the overload's assignment is the store and nothing
    // is copied back afterwards.
    std::visit([&](auto* p_value) { read_value(p_binding, *p_value); }, p_binding.value(p_sheet));
}

} // namespace tv
