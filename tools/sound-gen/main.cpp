// Writes the installed sound set: nine short WAV files (PCM 16-bit mono 22,050 Hz), each a
// distinct invented sound (tones, chirps, noise bursts), faded in and out so they do not click.
//   sound-gen OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A reproducible noise source (xorshift), so builds give the same bytes.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 4294967295.0 * 2.0 - 1.0;
    }
};

// Samples in -1..1 of a sound of the given length; the fade keeps its ends silent.
std::vector<double> render(double seconds, const std::function<double(double t, double u)>& wave)
{
    const int count = int(seconds * kRate);
    const int fade = kRate / 100; // 10 ms
    std::vector<double> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double gain = 1.0;
        if (i < fade)
            gain = double(i) / fade;
        else if (i >= count - fade)
            gain = double(count - 1 - i) / fade;
        out[size_t(i)] = wave(t, t / seconds) * gain;
    }
    return out;
}

void put16(std::ofstream& out, std::uint16_t v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

bool writeWave(const std::string& path, const std::vector<double>& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (double s : samples)
        put16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 0.8 * 32767))));
    return bool(out);
}

double tone(double t, double hz)
{
    return std::sin(kTwoPi * hz * t);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-gen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    Noise noise;
    struct Sound {
        const char* name;
        double seconds;
        std::function<double(double, double)> wave;
    };
    const std::vector<Sound> sounds = {
        // Two rising tones: a new phase.
        {"phase.wav", 0.3,
         [](double t, double) {
             // The phase runs on across the step, so the change of pitch does not click.
             return t < 0.15 ? tone(t, 660) : std::sin(kTwoPi * (660 * 0.15 + 880 * (t - 0.15)));
         }},
        // A soft high blip.
        {"chat.wav", 0.12, [](double t, double u) { return tone(t, 1320) * (1 - u); }},
        // A falling chirp.
        {"reset.wav", 0.35, [](double t, double) { return std::sin(kTwoPi * (900 * t - 700 * t * t)); }},
        // Three short noise bursts.
        {"shuffle.wav", 0.4,
         [&noise](double, double u) {
             const double part = std::fmod(u * 3, 1.0);
             return part < 0.6 ? noise.next() * 0.6 * (1 - part / 0.6) : 0.0;
         }},
        // A rising chirp.
        {"active.wav", 0.25, [](double t, double) { return std::sin(kTwoPi * (400 * t + 1200 * t * t)); }},
        // A low falling tone with a wobble.
        {"badluck.wav", 0.5,
         [](double t, double u) { return tone(t, 220 - 80 * u) * (0.7 + 0.3 * std::sin(kTwoPi * 8 * t)); }},
        // A low thump with noise.
        {"combat.wav", 0.3,
         [&noise](double t, double u) { return (0.7 * tone(t, 90) + 0.3 * noise.next()) * (1 - u); }},
        // Two equal mid tones.
        {"defence.wav", 0.3, [](double t, double u) { return (u < 0.45 || u > 0.55) ? tone(t, 523) : 0.0; }},
        // A sharp noise crack.
        {"slap.wav", 0.15, [&noise](double, double u) { return noise.next() * std::exp(-8 * u); }},
    };
    for (const Sound& s : sounds) {
        if (!writeWave(dir + "/" + s.name, render(s.seconds, s.wave))) {
            std::fprintf(stderr, "sound-gen: cannot write %s\n", s.name);
            return 1;
        }
    }
    return 0;
}
