// The window tests' harness: screenshots read back as pixels, the layout of the same scenario played
// headless, and `kestrune play` run in a virtual X display.
#pragma once

#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/window/FramePacer.h"
#include "app/window/FrameStats.h"
#include "app/window/GameWindow.h"
#include "app/window/LinkOpener.h"
#include "app/window/ScreenMapping.h"
#include "app/window/SdlKeys.h"
#include "board/GridTile.h"
#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace WindowShots
{
namespace fs = std::filesystem;

// Inflates a zlib stream (stored, fixed and dynamic Huffman blocks); false on a damaged stream.
class Inflater
{
public:
    // Keeps references to both vectors, which must outlive the object. `out` should start empty,
    // since back references are measured against everything in it.
    Inflater(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) : _in(in), _out(out) {}

    // Reads the two-byte zlib header, whose low four bits must be 8 for deflate, and then block
    // after block. Each block opens with one bit that marks the last one and two bits for its
    // type. The output may already hold part of the data when this returns false.
    bool Run()
    {
        if (_in.size() < 2 || (_in[0] & 0x0F) != 8) return false;
        _pos = 2;
        for (int last = 0; !last && !_bad;)
        {
            last = Bits(1);
            const int type = Bits(2);
            if (type == 0)
                Stored();
            else if (type == 1)
                Fixed();
            else if (type == 2)
                Dynamic();
            else
                return false;
        }
        return !_bad;
    }

private:
    // A canonical Huffman code in the form Decode walks: how many codes there are of each length,
    // and the symbols sorted by code length and then by value. No code bits are stored, because
    // they follow from these two.
    struct Huffman
    {
        std::array<short, 16> count{};
        std::array<short, 320> symbol{};
    };

    // Takes the next `need` bits, lowest first, pulling in whole bytes as required. With 3 bits
    // left over and 5 wanted, one byte is placed above the 3, the low 5 of the 11 are returned and
    // 6 remain. At the end of the input it sets _bad and returns 0, so callers may go on computing
    // but must look at _bad before they loop again.
    int Bits(int need)
    {
        long value = _bitBuffer;
        while (_bitCount < need)
        {
            if (_pos >= _in.size())
            {
                _bad = true;
                return 0;
            }
            value |= static_cast<long>(_in[_pos++]) << _bitCount;
            _bitCount += 8;
        }
        _bitBuffer = value >> need;
        _bitCount -= need;
        return static_cast<int>(value & ((1L << need) - 1));
    }

    void Stored()
    {
        // A stored block starts on a byte boundary, so the rest of the current byte is dropped.
        // Bits never holds back a whole byte, so nothing else is lost.
        _bitBuffer = 0;
        _bitCount = 0;
        // The cast to void lets one statement set the flag and leave a function that returns
        // nothing; the same form is used below.
        if (_pos + 4 > _in.size()) return void(_bad = true);
        // The length has its low byte first. The two bytes after it repeat it as a complement and
        // are stepped over.
        const std::size_t length = _in[_pos] | (_in[_pos + 1] << 8);
        _pos += 4;
        if (_pos + length > _in.size()) return void(_bad = true);
        _out.insert(_out.end(), _in.begin() + static_cast<long>(_pos),
                    _in.begin() + static_cast<long>(_pos + length));
        _pos += length;
    }

    // A counting sort of the symbols by code length; length 0 means the symbol is not used.
    // Lengths {2, 1, 0, 2} give one code of length 1 and two of length 2, the offsets 0 and 1, and
    // the symbol order {1, 0, 3}.
    static void Build(Huffman& h, const short* lengths, int n)
    {
        h.count.fill(0);
        for (int s = 0; s < n; ++s)
            ++h.count[lengths[s]];
        std::array<short, 16> offsets{};
        for (int len = 1; len < 15; ++len)
            offsets[len + 1] = static_cast<short>(offsets[len] + h.count[len]);
        for (int s = 0; s < n; ++s)
            if (lengths[s] != 0) h.symbol[offsets[lengths[s]]++] = static_cast<short>(s);
    }

    // Reads a code bit by bit; `first` is the smallest code of the current length and `index` the
    // place of its symbol. With the order {1, 0, 3} from Build's example, the bits 1, 1 go past
    // length 1 (code 1, one code from 0), then give code 3 with `first` 2 and `index` 1, so
    // symbol[2], which is 3. Fifteen bits without a match set _bad.
    int Decode(const Huffman& h)
    {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= 15 && !_bad; ++len)
        {
            code |= Bits(1);
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        _bad = true;
        return 0;
    }

    // Decodes the body of a compressed block until its end symbol. Values under 256 are literal
    // bytes, 256 ends the block, and higher ones are lengths that a distance code follows.
    void Codes(const Huffman& lengths, const Huffman& distances)
    {
        // Smallest length for each length symbol, with the number of extra bits to add in the
        // table below. Symbol 266 is entry 9: 13 plus one extra bit, so 13 or 14.
        static const short base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const short extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        // The same scheme for distances: distance symbol 4 is 5 plus one extra bit, so 5 or 6.
        static const short distBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const short distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        while (!_bad)
        {
            int symbol = Decode(lengths);
            if (symbol < 256)
            {
                _out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return;
            symbol -= 257;
            // The fixed code also has symbols 286 and 287, which complete the code but stand for
            // no length; they would index past the tables.
            if (symbol >= 29) return void(_bad = true);
            const int length = base[symbol] + Bits(extra[symbol]);
            symbol = Decode(distances);
            if (symbol >= 30) return void(_bad = true);
            const std::size_t distance = static_cast<std::size_t>(distBase[symbol] + Bits(distExtra[symbol]));
            // A distance may not reach back past the first byte of the output.
            if (distance > _out.size()) return void(_bad = true);
            // Copied byte by byte because the source may overlap what is being written: distance 1
            // with length 5 repeats the last byte five times, reading bytes this loop has just
            // added.
            for (int i = 0; i < length; ++i)
                _out.push_back(_out[_out.size() - distance]);
        }
    }

    // The code lengths are set by the format here, so the block carries no tables. `s` runs on
    // through the loops: 288 literal and length symbols, then 30 distance symbols in the same
    // array.
    void Fixed()
    {
        short lengths[318];
        int s = 0;
        for (; s < 144; ++s)
            lengths[s] = 8;
        for (; s < 256; ++s)
            lengths[s] = 9;
        for (; s < 280; ++s)
            lengths[s] = 7;
        for (; s < 288; ++s)
            lengths[s] = 8;
        for (; s < 318; ++s)
            lengths[s] = 5;
        Huffman lengthCode, distanceCode;
        Build(lengthCode, lengths, 288);
        Build(distanceCode, lengths + 288, 30);
        Codes(lengthCode, distanceCode);
    }

    // The block brings its own code lengths, packed with a small third code of 19 symbols. That
    // code is read first, then used to unpack the lengths of the two real codes, and Codes does
    // the rest.
    void Dynamic()
    {
        // The order in which the lengths of the 19 symbols are sent. The list may stop early, and
        // symbols not reached keep the 0 from the initialiser, meaning unused.
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        if (nlen > 286 || ndist > 30) return void(_bad = true);
        short lengths[320] = {};
        for (int i = 0; i < ncode; ++i)
            lengths[order[i]] = static_cast<short>(Bits(3));
        Huffman codeCode;
        // `lengths` is used twice: the small code must be built before the loop below overwrites
        // the array from the start.
        Build(codeCode, lengths, 19);
        int index = 0;
        // Both sets of lengths are read as one list, as a repeat may begin in the first and end in
        // the second. They are parted only afterwards, at `nlen`.
        while (index < nlen + ndist && !_bad)
        {
            const int symbol = Decode(codeCode);
            if (symbol < 16)
            {
                lengths[index++] = static_cast<short>(symbol);
                continue;
            }
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
            // writes 11 to 138. A 16 at the very start has nothing to repeat and is an error.
            short repeat = 0;
            int times = 0;
            if (symbol == 16)
            {
                if (index == 0) return void(_bad = true);
                repeat = lengths[index - 1];
                times = 3 + Bits(2);
            }
            else
                times = symbol == 17 ? 3 + Bits(3) : 11 + Bits(7);
            if (index + times > nlen + ndist) return void(_bad = true);
            while (times-- > 0)
                lengths[index++] = repeat;
        }
        Huffman lengthCode, distanceCode;
        Build(lengthCode, lengths, nlen);
        Build(distanceCode, lengths + nlen, ndist);
        Codes(lengthCode, distanceCode);
    }

    const std::vector<std::uint8_t>& _in;
    std::vector<std::uint8_t>& _out;
    std::size_t _pos = 0;
    // Bits already taken from the input but not yet handed out, _bitCount of them, the next one
    // lowest.
    long _bitBuffer = 0;
    int _bitCount = 0;
    // Once set it stays set, so a fault deep in a block still reaches the result of Run.
    bool _bad = false;
};

struct Colour
{
    int r = 0, g = 0, b = 0;
    // The sum of the channel differences, from 0 to 765: (10, 20, 30) and (13, 20, 26) are 7
    // apart. The limits in ExpectButton are in this unit.
    int Distance(const Colour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline std::ostream& operator<<(std::ostream& out, const Colour& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An 8-bit RGB or RGBA PNG, non-interlaced, as RGB.
struct Image
{
    int width = 0, height = 0;
    // Three bytes a pixel, rows from the top down, which is why AtGame turns y over.
    std::vector<std::uint8_t> rgb;

    // The pixel at game coordinates (origin bottom-left), clamped to the image.
    Colour AtGame(float x, float y) const
    {
        // Coordinates outside are pulled to the nearest edge pixel, and in a 960-high image y = 0
        // is row 959. The image must not be empty, as the clamp would then have an upper bound
        // below its lower one.
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const std::size_t at =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) *
            3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

// Big-endian, as PNG stores its numbers: the bytes 0, 0, 2, 28 are 540. The caller makes sure that
// four bytes are there.
inline std::uint32_t Read32(const std::vector<std::uint8_t>& d, std::size_t at)
{
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
           d[at + 3];
}

// Gathers the compressed data from the file's chunks, inflates it and undoes the row filters. A
// file that cannot be opened reads as empty and fails at the signature. The width and height may
// be set even when it returns false, so `image` counts only on true.
inline bool ReadPng(const fs::path& path, Image& image)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < 8 || !std::equal(signature, signature + 8, data.begin())) return false;
    std::vector<std::uint8_t> compressed;
    int channels = 0;
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte checksum, so 12 bytes is
    // the least that can follow.
    for (std::size_t at = 8; at + 12 <= data.size();)
    {
        const std::uint32_t length = Read32(data, at);
        const std::string type(data.begin() + static_cast<long>(at + 4),
                               data.begin() + static_cast<long>(at + 8));
        const std::size_t body = at + 8;
        if (body + length + 4 > data.size()) return false;
        if (type == "IHDR")
        {
            image.width = static_cast<int>(Read32(data, body));
            image.height = static_cast<int>(Read32(data, body + 4));
            if (data[body + 8] != 8 || data[body + 12] != 0) return false;
            // Colour type 2 is RGB and 6 is RGBA. Others give 0 channels, which is refused after
            // the loop, as is a file with no header chunk.
            channels = data[body + 9] == 2 ? 3 : (data[body + 9] == 6 ? 4 : 0);
        }
        else if (type == "IDAT")
            compressed.insert(compressed.end(), data.begin() + static_cast<long>(body),
                              data.begin() + static_cast<long>(body + length));
        at = body + length + 4;
    }
    if (channels == 0 || image.width <= 0 || image.height <= 0) return false;
    std::vector<std::uint8_t> raw;
    if (!Inflater(compressed, raw).Run()) return false;
    // Each inflated row is one filter byte and then `stride` bytes: 540 RGB pixels make 1620, so a
    // row takes 1621.
    const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    if (raw.size() < (stride + 1) * static_cast<std::size_t>(image.height)) return false;
    // The row above the first one counts as zeros, as the filters require.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    image.rgb.clear();
    for (int y = 0; y < image.height; ++y)
    {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i)
        {
            // `a` is the same channel of the pixel to the left, `b` of the one above and `c` of
            // the one above left. The left neighbours come from the restored row, not the filtered
            // line, and are 0 for the first pixel.
            const int a =
                i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels)
                              ? previous[i - static_cast<std::size_t>(channels)]
                              : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            if (filter == 4)
            {
                // The Paeth filter picks whichever of the three is nearest to a + b - c, with ties
                // going to `a` and then `b`. For 10, 20 and 15 the estimate is 15, so `c` is
                // taken.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            }
            // The sum wraps at 256 by design of the format: 200 + 100 is stored as 44.
            row[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
        }
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < 3; ++k)
                image.rgb.push_back(row[static_cast<std::size_t>(x * channels + k)]);
        previous.swap(row);
    }
    return true;
}

inline const std::string Scenarios = std::string(KESTRUNE_TEST_DATA_DIR) + "/../app/scenarios/";

inline std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An interface element as the frame should show it: its screen rectangle and drawn colour.
struct Shown
{
    Engine::UiRect rect; // game pixels
    Colour colour;
    float alpha = 0.0f;
};

// What the game shows after the given scenario steps, played headless in this process at the window's
// size with the same fixed frames as the window's run: the named interface elements (when active) and
// the centres of the board's tiles through the main camera.
struct Layout
{
    // Keyed by object path. An element that was missing, inactive or without a rectangle has no
    // entry, which ExpectButton reports as not shown.
    std::map<std::string, Shown> ui;
    std::vector<Engine::Vector2> tiles;
};

inline Layout LayoutAfter(const std::string& steps, const fs::path& dataDir,
                          const std::vector<std::string>& paths)
{
    Layout layout;
    Kestrune::App::GameHost host({KESTRUNE_ASSETS_DIR, dataDir.string()});
    // Set before the scene loads, so the interface is laid out for the same 540 by 960 pixels that
    // ExpectNotFlat demands of a screenshot.
    host.Runtime().Service<Engine::Input>().SetScreenSize(540, 960);
    std::string error;
    const auto scenario = Kestrune::App::ParseScenario(steps, "layout", error);
    // A scenario that does not parse or a scene that does not load gives an empty layout, so the
    // caller's checks on its contents fail.
    if (!scenario || !host.LoadFirstScene("")) return layout;
    Kestrune::App::ScenarioRunner(host).Run(*scenario);
    Engine::SceneManager& scenes = host.Runtime().Scenes();
    for (const std::string& path : paths)
    {
        Engine::SceneObject* object = scenes.FindObject(path);
        if (!object || !object->ActiveInHierarchy()) continue;
        const Engine::RectTransform* rect = object->GetComponent<Engine::RectTransform>();
        const Engine::Image* image = object->GetComponent<Engine::Image>();
        if (!rect) continue;
        // An element without an image (a mask's viewport) keeps only its rectangle.
        const Engine::Color c = image ? image->DrawColor() : Engine::Color{0, 0, 0, 0};
        auto channel = [](float v)
        { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // Colours go to 0 to 255 to match the screenshot's pixels, so 0.5 becomes 128; alpha stays
        // between 0 and 1.
        layout.ui[path] = {rect->ScreenRect(), {channel(c.r), channel(c.g), channel(c.b)}, c.a};
    }
    std::vector<Kestrune::Core::GridTile*> tiles;
    scenes.FindAll(tiles);
    // Without a main camera nothing can be projected, and the list of tile centres stays empty.
    if (Engine::Camera* camera = Engine::Camera::Main())
        for (Kestrune::Core::GridTile* tile : tiles)
        {
            const Engine::Vector3 p = camera->WorldToScreenPoint(tile->Owner().GetTransform().Position());
            layout.tiles.push_back({p.x, p.y});
        }
    return layout;
}

// Colours quantised to 16 levels a channel, and how often each shows, over a grid of samples.
inline std::map<int, int> Palette(const Image& image)
{
    std::map<int, int> counts;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4)
        {
            const Colour c = image.AtGame(static_cast<float>(x), static_cast<float>(y));
            // Packs the three levels into one key: (255, 128, 0) has levels 15, 8 and 0 and gives
            // 3968. Small differences of shade mostly fall together.
            ++counts[(c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16];
        }
    return counts;
}

// The picture is a real frame: many colours, none covering nearly all of it.
inline void ExpectNotFlat(const Image& image, const std::string& what)
{
    EXPECT_EQ(image.width, 540) << what;
    EXPECT_EQ(image.height, 960) << what;
    const std::map<int, int> palette = Palette(image);
    int total = 0, most = 0;
    for (const auto& [colour, count] : palette)
    {
        total += count;
        most = std::max(most, count);
    }
    EXPECT_GE(palette.size(), 12u) << what << " has hardly any colours";
    // A 540 by 960 picture gives 135 by 240 samples, 32400 in all, so the commonest colour must
    // stay below 29160 of them.
    EXPECT_LT(most, total * 9 / 10) << what << " is one colour almost everywhere";
}

// A shown button is painted in its colour left and right of its label, and not just outside it.
inline void ExpectButton(const Image& image, const Layout& layout, const std::string& path)
{
    ASSERT_TRUE(layout.ui.count(path)) << path << " is not shown";
    const Shown& b = layout.ui.at(path);
    // A half-faded button blends with what lies behind it, so its own colour could not be compared
    // with the pixels.
    ASSERT_GT(b.alpha, 0.99f) << path << " has not finished fading in";
    const Engine::UiRect& r = b.rect;
    // Near the sides, at 12 and 88 percent of the width, to keep clear of the label in the middle.
    for (float fx : {0.12f, 0.88f})
        EXPECT_LE(image.AtGame(r.x + r.width * fx, r.y + r.height * 0.5f).Distance(b.colour), 24)
            << path << " in " << b.colour << " at " << fx << " of its width";
    // Points 12 pixels outside must differ clearly, or a screen filled with the button's colour
    // would pass. Game y points up, so this one is below the button.
    EXPECT_GT(image.AtGame(r.x + r.width * 0.5f, r.y - 12.0f).Distance(b.colour), 60) << "below " << path;
    EXPECT_GT(image.AtGame(r.x + r.width * 0.5f, r.y + r.height + 12.0f).Distance(b.colour), 60)
        << "above " << path;
}

inline const std::string PlayButton = "Interface/Menus/Start/Play";
inline const std::string AgainButton = "Interface/Menus/Win/Box/Again";

class WindowPlay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
    }

    // `kestrune play` with the test's own data folder; the dummy sound driver keeps the run quiet, and
    // without a desktop bus the bus library's own start-up allocations do not read as leaks.
    std::string Play(const std::string& args) const
    {
        // Only builds the command line, for InDisplay to run. The variables stand in front of the
        // command, so they apply to it alone.
        return "SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: " +
               std::string(KESTRUNE_EXECUTABLE) + " play --data-dir " + (folder / "data").string() + " " +
               args;
    }

    // Runs a shell script in a fresh virtual display; returns its exit code and what it printed.
    Testing::CommandResult InDisplay(const std::string& script) const
    {
        const fs::path file = folder / "run.sh";
        // The script goes through a file, so its quotes need not survive a second shell line. The
        // temporary stream closes at the end of the statement, before `sh` opens the file.
        std::ofstream(file) << script;
        Testing::CommandResult r;
        // xvfb-run -a takes the first free display number from -n on, which races with the other tests'
        // servers when every program starts from the same number: each test program starts from its own.
        static int uses = 0;
        // Lands between 100 and 20099. Process 1000 starts at 17100 on its first call and at 17111
        // on its second.
        const int first =
            firstDisplay > 0 ? firstDisplay : 100 + static_cast<int>((::getpid() * 37 + 11 * uses++) % 20000);
        // A test given its own number holds that number's lock file while its server runs, so parallel
        // tests given the same number take turns instead of racing for the display.
        const int lock =
            firstDisplay > 0
                ? ::open((fs::temp_directory_path() / ("kestrune-display-" + std::to_string(first) + ".lock"))
                             .c_str(),
                         O_CREAT | O_RDWR | O_CLOEXEC, 0600)
                : -1;
        // Waits here while another process holds the lock. O_CLOEXEC keeps the descriptor out of
        // the programs started below, so closing it here really does release the lock.
        if (lock >= 0) ::flock(lock, LOCK_EX);
        const std::string command = "xvfb-run -a -n " + std::to_string(first) +
                                    " -s \"-screen 0 1280x1024x24\" sh " + file.string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
        {
            if (lock >= 0) ::close(lock);
            return r;
        }
        char buffer[4096];
        // Reads until the output ends before waiting for the process, which would otherwise block
        // once the pipe was full.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        if (lock >= 0) ::close(lock); // and the lock goes with it
        // An end by signal has no exit code and is reported as -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    // Plays a window scenario, then takes a screenshot `after` seconds later; false when there is none.
    bool Screenshot(const std::string& scenario, double after, Image& image, Testing::CommandResult& run,
                    const std::string& options = "")
    {
        const fs::path png = folder / (scenario + ".png");
        run = InDisplay(Play("--script " + Scenarios + scenario + " --screenshot " + png.string() +
                             " --after " + std::to_string(after) + " " + options));
        // Both are needed: the run must end well and the picture must decode. `run` is filled
        // either way, so the caller can print what the program said.
        return run.code == 0 && ReadPng(png, image);
    }

    // The run's log as written to the data folder (play prints log lines only with --verbose).
    std::string LogText() const { return FileText(folder / "data" / "kestrune.log"); }

    Testing::TempFolder folder{"kestrune-window"};
    int firstDisplay = 0; // 0: a number of the test program's own
};

} // namespace WindowShots
