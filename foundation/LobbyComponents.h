#pragma once
// Registers the scene-placed components of the audio and text effects by
// their names ("MusicButton", "textSpacing", "TextHyperlink").

void RegisterLobbyComponents();
