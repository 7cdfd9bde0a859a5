// The controls of a measurement form paired with the fields of its sheet: each pair made once,
// where the form builds the control, with the kind of value the sheet's table gives the field.
// The form shows a sheet and reads it back through these pairs alone.
#pragma once

#include "measurement/sheet_fields.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class QAbstractButton;
class QWidget;

namespace tv {

class t_PriseCotesOD;

// A value of a sheet, whatever its type.
using SheetValueRef = std::variant<std::string*, float*, int32_t*, bool*, double*>;

// How an edit stands for a number where the field's kind does not say it all: when the value
// shows as an empty text, and what a text that gives no number reads as.
struct FieldShow {
    enum class Empty { Never, AtOrBelow, Below, AtOrAbove };
    enum class Unreadable { KeepsValue, NotGiven, NotGivenWhenEmpty };
    Empty empty = Empty::Never;
    float bound = 0;
    Unreadable unreadable = Unreadable::KeepsValue;
    float notGiven = 0;
};

// Shown empty at or below (below, at or above) p_bound; any text that gives no number reads as
// p_notGiven.
constexpr FieldShow empty_at_or_below(float p_bound, float p_notGiven) {
    return {FieldShow::Empty::AtOrBelow, p_bound, FieldShow::Unreadable::NotGiven, p_notGiven};
}
constexpr FieldShow empty_below(float p_bound, float p_notGiven) {
    return {FieldShow::Empty::Below, p_bound, FieldShow::Unreadable::NotGiven, p_notGiven};
}
constexpr FieldShow empty_at_or_above(float p_bound, float p_notGiven) {
    return {FieldShow::Empty::AtOrAbove, p_bound, FieldShow::Unreadable::NotGiven, p_notGiven};
}
// Shown empty at or below (below) p_bound; an empty text reads as p_notGiven, another text that
// gives no number leaves the value as it was.
constexpr FieldShow blank_at_or_below(float p_bound, float p_notGiven) {
    return {FieldShow::Empty::AtOrBelow, p_bound, FieldShow::Unreadable::NotGivenWhenEmpty, p_notGiven};
}
constexpr FieldShow blank_below(float p_bound, float p_notGiven) {
    return {FieldShow::Empty::Below, p_bound, FieldShow::Unreadable::NotGivenWhenEmpty, p_notGiven};
}
// Always shown; a text that gives no number reads as p_notGiven.
constexpr FieldShow unreadable_reads_as(float p_notGiven) {
    return {FieldShow::Empty::Never, 0, FieldShow::Unreadable::NotGiven, p_notGiven};
}

// One control and the field it shows: an edit, a memo, an editable list or a check box; or radio
// buttons that choose the integer of their place.
struct FieldBinding {
    QWidget* control = nullptr;
    std::vector<QAbstractButton*> choices;
    // The radio of a value out of range, and the value when no radio is checked.
    int32_t fallbackChoice = 0;
    SheetValueKind kind = SheetValueKind::Text;
    FieldShow show;
    // A text read without the blanks around it.
    bool trimmed = false;
    std::function<SheetValueRef(t_PriseCotesOD&)> value;
};

// The control shows the sheet's value; the sheet takes the control's value.
void show_field(const FieldBinding& p_binding, t_PriseCotesOD& p_sheet);
void read_field(const FieldBinding& p_binding, t_PriseCotesOD& p_sheet);

// The sheets a form edits: those of one kind, and a new one of that kind.
struct EditedKind {
    std::function<bool(const t_PriseCotesOD*)> edits;
    std::function<std::unique_ptr<t_PriseCotesOD>()> create;
};

// Pairs controls with the fields of the sheet kind Sheet, for a form that keeps the pairs
// (AddFieldBinding). A member the kind's table does not store is a fault of the form, refused
// when the form is built.
template <class Sheet, class Form> class SheetBinder {
public:
    explicit SheetBinder(Form& p_form) : f_form(p_form) {
        f_form.EditKind(
            {[](const t_PriseCotesOD* p_sheet) { return dynamic_cast<const Sheet*>(p_sheet) != nullptr; },
             [] { return std::unique_ptr<t_PriseCotesOD>(std::make_unique<Sheet>()); }});
    }

    // The control shows the member's field; returns the control.
    template <class Control, class T, class Owner>
    Control* operator()(Control* p_control, T Owner::*p_member, FieldShow p_show = {}) {
        Bind(p_control, {}, 0, p_member, p_show, false);
        return p_control;
    }
    // A text read without the blanks around it.
    template <class Control, class T, class Owner> Control* Trimmed(Control* p_control, T Owner::*p_member) {
        Bind(p_control, {}, 0, p_member, {}, true);
        return p_control;
    }
    // Radio i checked for the value i; a value out of range checks radio p_fallback, which also
    // gives the value when none is checked.
    template <class T, class Owner, class... Radios>
    void Choice(T Owner::*p_member, int32_t p_fallback, Radios*... p_radios) {
        Bind(nullptr, {static_cast<QAbstractButton*>(p_radios)...}, p_fallback, p_member, {}, false);
    }

private:
    template <class T, class Owner>
    void Bind(QWidget* p_control, std::vector<QAbstractButton*> p_radios, int32_t p_fallback,
              T Owner::*p_member, FieldShow p_show, bool p_trimmed) {
        static_assert(std::is_base_of_v<Owner, Sheet>);
        const auto member = static_cast<T Sheet::*>(p_member);
        const SheetField<Sheet>* field = find_sheet_field(Sheet::Table().stored, member);
        if (!field)
            throw std::logic_error("A form control is bound to a field its sheet does not store");
        FieldBinding binding;
        binding.control = p_control;
        binding.choices = std::move(p_radios);
        binding.fallbackChoice = p_fallback;
        binding.kind = field->kind;
        binding.show = p_show;
        binding.trimmed = p_trimmed;
        binding.value = [member](t_PriseCotesOD& p_sheet) -> SheetValueRef {
            return &(static_cast<Sheet&>(p_sheet).*member);
        };
        f_form.AddFieldBinding(std::move(binding));
    }

    Form& f_form;
};

} // namespace tv
