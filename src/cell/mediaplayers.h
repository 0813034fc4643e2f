#pragma once

class MediaPlayer;

// Makes the soundboard's players. The canvas asks for it by type (KXServices); the program's
// players have the media engine (EngineMediaPlayers), and a test without an audio device
// provides players of its own.
class MediaPlayers
{
public:
    virtual ~MediaPlayers() = default;

    // A new player without parent; the caller owns it.
    virtual MediaPlayer *create() = 0;
};

// Players with the media engine.
class EngineMediaPlayers final : public MediaPlayers
{
public:
    MediaPlayer *create() override;
};
