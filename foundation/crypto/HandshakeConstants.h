#pragma once

namespace tavik::foundation::handshake {

// Protocol constants of the challenge and response handshake.
//
// The default shared key is built from these six angles and factors: byte k is
// |f(angle k) × factor k| rounded, modulo 256, with f = sine, sine, cosine, cosine, tangent,
// tangent. Every copy of Tavik and TavikChat that must talk to another uses the same values, so
// changing one splits the players into groups that cannot connect.
//
// The handshake only proves that both ends run "the same program". It is no access control:
// the key is in every copy of the program and in its settings. Who may sit at a table or
// administer it is decided by the table and administration passwords.
inline constexpr double kAngles[6] = {1.2345678, 4.0221327, 0.6180339, 2.7182818, 0.4142135, 1.3247179};
inline constexpr double kFactors[6] = {4271.0, 911.0, 3137.0, 577.0, 1423.0, 263.0};

} // namespace tavik::foundation::handshake
