// A form that holds the four input texts and records what Build does to it, in order.
#pragma once

#include "core/build_command.h"

#include <string>
#include <vector>

namespace tormela::test {

// The getters return the public strings as they stand, so input is set by plain assignment. Each
// caption setter overwrites its own field and also appends an event, which lets a test check the
// final caption and the order of calls separately. Nothing here clears events, so a reused form
// keeps the entries of earlier runs.
class FakeForm : public BuildForm {
public:
    struct Event {
        enum Kind { DateCaption, NamesCaption, Message } kind;
        std::u16string text;       // the caption
        BuildMessage message = {}; // the message shown
        bool operator==(const Event&) const = default;

        // Leaves text empty, since the defaulted comparison looks at kind, text and message
        // together.
        static Event Shown(BuildMessage message) { return {Message, {}, message}; }
    };

    std::u16string DateText() const override { return date; }
    std::u16string FirstName() const override { return firstName; }
    std::u16string Patronymic() const override { return patronymic; }
    std::u16string Surname() const override { return surname; }
    void SetDateCaption(const std::u16string& caption) override {
        dateCaption = caption;
        events.push_back({Event::DateCaption, caption});
    }
    void SetNamesCaption(const std::u16string& caption) override {
        namesCaption = caption;
        events.push_back({Event::NamesCaption, caption});
    }
    void ShowMessage(BuildMessage message) override { events.push_back(Event::Shown(message)); }

    std::u16string date, firstName, patronymic, surname;
    std::u16string dateCaption, namesCaption;
    std::vector<Event> events;
};

} // namespace tormela::test
