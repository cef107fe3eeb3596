#pragma once

#include <QString>

#include <optional>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation {

class TableServices;

// Sends the players' avatars (the pictures on their library piles) to the other machines in
// IMAGE messages with the card id "AVATAR". The file's bytes travel one character per byte
// (Windows-1252) and escaped, so every byte value arrives unchanged.
class Avatars {
public:
    // Files larger than this are announced with empty data.
    static constexpr qint64 kMaxBytes = 10240;

    Avatars(const platform::DataFolder& programFolder, TableServices& table);

    // The avatar file of a player seat: "Avatars\Avatar.jpg" for the local seat, else
    // "Avatars\AV_" + the player's name made safe for a file name + ".jpg". Empty for an empty
    // seat.
    QString AvatarPath(int seat) const;
    // The IMAGE message of a seat's avatar; std::nullopt when the seat is empty or has no file.
    std::optional<QString> AvatarMessage(int seat) const;

    // Sends a seat's avatar: when hosting and a connection is given, to that connection (never
    // to the seat's own); else to the host when connected; else applied here.
    void SendAvatar(int seat, std::optional<int> connection = std::nullopt);
    // Every occupied player seat's avatar to one connection, except the seat on it.
    void SendAllAvatars(int connection);

private:
    const platform::DataFolder& m_programFolder;
    TableServices& m_table;
};

} // namespace tavik::foundation
