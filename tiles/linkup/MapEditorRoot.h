#pragma once
// On the map root: writes the resume file after each link.

#include "platform/core/Component.h"

class MapEditorRoot : public engine::Component {
public:
    bool WantsUpdate() const override { return false; }
    // Writes the file to a temporary name and renames it over the old one;
    // the flag is set only once the file is complete. False when it failed.
    bool ExportMapToFile() const;
    bool hasFruit(int x, int y) const;
};
