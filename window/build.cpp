// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/build.h>

#include <window/definition.h>
#include <window/spoken_words.h>

#include <engine/control_cast.h>
#include <engine/verify.h>
#include <map>
#include <memory>
#include <string>

namespace window {

using namespace engine;

namespace {

    // Turns the `single` marker of the tables into no index, so a plain control is added, found
    // and named without one; any other value becomes that index.
    std::optional<int> index_of(int index)
    {
        return index == single ? std::nullopt : std::optional<int>(index);
    }

    // The one spelling that the Builder's map, the drawing order and check_against_table share:
    // member_name of the name, plus the index for an array member.
    std::string member_key(const std::string& name, int index) { return member_name(name, index_of(index)); }

    // Takes the first face_table row whose file matches and words it in English; a file that no
    // row lists gets an empty description.
    std::string description_of(const std::string& file)
    {
        for (const FaceRow& row : face_table)
            if (file == row.file) return face_words(Language::English, row.face, row.shows);
        return {};
    }

    // Each member holds its own picture object, which remembers that member as its carrier.
    PictureHandle picture_for(const std::string& carrier, const char* file)
    {
        return std::make_shared<const Picture>(Picture { carrier, file, description_of(file) });
    }

    Font font_of(const FontRow& row) { return { row.face, row.points, row.bold }; }

    // Copies a row's integer twips into the control's float position and size.
    void place(Control& control, int left, int top, int width, int height)
    {
        control.set_left(float(left));
        control.set_top(float(top));
        control.set_width(float(width));
        control.set_height(float(height));
    }

    // Makes one control from its row; the rows of every family are gathered by member name.
    class Builder {
    public:
        // Registers one maker per member before anything is made. Each lambda keeps this Builder
        // and a row of the static tables by reference, so the rows outlive it, and the Builder
        // must stay in place while make runs.
        explicit Builder(Form& form)
            : m_form(form)
        {
            for (auto* table : { &card_table, &chooser_table, &board_table, &hidden_image_table })
                for (auto& row : *table)
                    m_makers[member_key(row.name, row.index)] = [this, &row] { make_image(row); };
            for (auto* table : { &swatch_table, &replay_exit_table, &hidden_button_table })
                for (auto& row : *table)
                    m_makers[member_key(row.name, row.index)] = [this, &row] { make_button(row); };
            // Options and timers have no index column, so their key is the bare name, which is
            // what member_key gives for `single`.
            for (auto& row : option_table) m_makers[row.name] = [this, &row] { make_option(row); };
            for (auto& row : hidden_label_table)
                m_makers[member_key(row.name, row.index)] = [this, &row] { make_label(row); };
            for (auto& row : timer_table) m_makers[row.name] = [this, &row] { make_timer(row); };
        }

        void make(const std::string& key)
        {
            // The maker is erased after it runs, so a member named twice by the drawing order
            // fails this VERIFY the second time, as does a name no table registered.
            auto maker = m_makers.find(key);
            VERIFY(maker != m_makers.end()); // the drawing order names a member no table defines
            // Running the maker adds the control to the form, so the order of make calls is the
            // order in which controls are added.
            maker->second();
            m_makers.erase(maker);
        }

        // True once every registered member has been made, that is, once the drawing order has
        // covered every design row.
        bool all_made() const { return m_makers.empty(); }

    private:
        void make_image(const ImageRow& row)
        {
            // The member is added before its properties are set, so picture_for can take the
            // carrier from the control's own member name, such as "Image1(4)".
            auto& image = m_form.add<Image>(row.name, index_of(row.index));
            place(image, row.left, row.top, row.width, row.height);
            image.set_visible(bool(row.visible));
            image.set_picture(picture_for(image.member_name(), row.picture));
        }

        void make_button(const ButtonRow& row)
        {
            auto& button = m_form.add<CommandButton>(row.name, index_of(row.index));
            place(button, row.left, row.top, row.width, row.height);
            button.set_visible(bool(row.visible));
            button.set_caption(row.caption);
            button.set_tab_index(row.tab_index);
            button.set_back_color(row.back_color);
            button.set_font(font_of(row.font));
        }

        void make_option(const OptionRow& row)
        {
            // Options are never array members, hence no index.
            auto& option = m_form.add<OptionButton>(row.name, std::nullopt);
            place(option, row.left, row.top, row.width, row.height);
            option.set_caption(row.caption);
            option.set_tab_index(row.tab_index);
            option.set_design_value(row.value);
            option.set_back_color(row.back_color);
            option.set_fore_color(row.fore_color);
            option.set_font(font_of(row.font));
        }

        void make_label(const LabelRow& row)
        {
            auto& label = m_form.add<Label>(row.name, index_of(row.index));
            place(label, row.left, row.top, row.width, row.height);
            label.set_visible(bool(row.visible));
            // The design caption is stored, not written: building raises no Change.
            label.set_design_caption(row.caption);
            label.set_tab_index(row.tab_index);
        }

        void make_timer(const TimerRow& row)
        {
            auto& timer = m_form.add<Timer>(row.name, std::nullopt);
            // A timer gets no position: it is only hidden and given its design interval, 400 for
            // Timer1 and 1000 for Timer2.
            timer.set_visible(false);
            timer.set_design_interval(row.interval);
        }

        Form& m_form;
        // Key to maker, emptied as make runs; empty means everything was built.
        std::map<std::string, std::function<void()>> m_makers;
    };

} // namespace

// Sets the window's properties, then adds controls in drawing order, then sets accessible names,
// checks against the control table, and wires handlers last, so wiring only ever sees a form that
// matches the table.
void build(Form& form)
{
    form.caption = window_properties.caption;
    form.client_width = float(window_properties.client_width);
    form.client_height = float(window_properties.client_height);
    // The background and icon take the window's name, "GameWindow", as their carrier.
    form.background = picture_for(window_properties.name, window_properties.background);
    form.icon = picture_for(window_properties.name, window_properties.icon);

    Builder builder(form);
    // A run names either one plain control or a descending range of indices. For example, {
    // "Image13", 5, 2 } makes Image13(5), (4), (3) and (2) in that order, topmost first.
    for (const DrawRun& run : drawing_order) {
        if (run.from == single) {
            builder.make(run.name);
            continue;
        }
        for (int index = run.from; index >= run.to; --index) builder.make(member_key(run.name, index));
    }
    VERIFY(builder.all_made()); // every member of the tables is in the drawing order

    // Runs after every control exists, because find must see the member being named.
    for (const AccessibleNameRow& row : accessible_name_table) {
        Control* control = form.find(row.name, index_of(row.index));
        VERIFY(control); // names go to members the definition has
        control->set_accessible_name(row.english);
    }

    check_against_table(form, control_table);
    // Rows without a handler carry nullptr beside a filler event and are skipped; the Load handler
    // is wired on its own, after the rows.
    for (const ControlRow& row : control_table)
        if (row.handler) form.wire(row.name, row.event, row.handler);
    form.wire_load(load_handler);
}

void check_against_table(const Form& form, std::span<const ControlRow> table)
{
    size_t members = 0;
    for (const ControlRow& row : table) {
        // For a single row, first and last are both `single`, so the loop runs once with that
        // marker, and member_key gives the bare name.
        for (int index = row.first; index <= row.last; ++index, ++members) {
            std::string name = member_key(row.name, index);
            const Control* control = form.find(row.name, index_of(index));
            VERIFY_WITH(control, name + " is in the control table but the window has no such control");
            VERIFY_WITH(control->control_class() == row.control_class,
                name + " is " + std::string(class_name(control->control_class()))
                    + " but the control table says " + std::string(class_name(row.control_class)));
        }
    }
    // Each listed member was found with the right class, and with names unique (as definition.cpp
    // asserts for control_table), equal counts mean the form holds nothing else: 185 controls for
    // the current table.
    VERIFY_WITH(members == form.controls().size(), "the window has controls the control table does not list");
}

} // namespace window
