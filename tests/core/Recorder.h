/*
 * Lets tests watch component callbacks and act from inside them. A hook adds "tag.Hook" to the
 * journal, and some hooks then run a lambda set by the test, which may add or destroy objects on
 * the spot. The journal belongs to the test and is held by plain pointer, so it must outlive the
 * component.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.

#include "platform/core/Component.h"

#include <gmock/gmock.h>
#include "platform/core/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace kesh::test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { journal_->push_back(tag_ + ".OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void Update(float) override { Note("Update", onUpdate); }
    // Counted instead of journaled, so fixed steps do not appear among the entries that tests
    // compare in order.
    void FixedUpdate(float) override { ++fixedSteps; }
    void LateUpdate(float) override { journal_->push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal_->push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    int fixedSteps = 0;

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& extra) {
        journal_->push_back(tag_ + "." + hook);
        // Runs after the entry is written, so whatever the lambda sets off is journaled behind it.
        if (extra) extra(*this);
    }
    Journal* journal_;
    std::string tag_;
};

// Entries of the journal that end with `hook`, in order.
inline std::vector<std::string> Only(const Journal& journal, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
        // The size test comes first because the subtraction would wrap for a shorter entry.
        // "Update" also matches "a.LateUpdate", while ".Update" does not.
        if (e.size() >= hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
    }
    return out;
}

}  // namespace kesh::test
