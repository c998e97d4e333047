#pragma once
// Letter and line spacing for a UI text: after the text has built its mesh
// (one quad of four vertices per visible character, in text order), each
// character moves right by spacing_x per earlier character of its line and
// down by spacing_y per earlier line. Lines are told apart by position: a
// character that starts no more than 10 units right of the current line's
// first character begins a new line.

#include "platform/core/Component.h"
#include "platform/ui/Mesh.h"

class textSpacing : public engine::Component, public engine::ui::IMeshModifier {
public:
    static constexpr float kNewLineSlack = 10.0f;

    float spacing_x = 0.0f;
    float spacing_y = 0.0f;

    // Sets both and has the text rebuild its mesh.
    void SetSpacing(float x, float y);

    void ModifyMesh(engine::ui::Mesh& mesh) override;

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MarkGraphicDirty();
};
