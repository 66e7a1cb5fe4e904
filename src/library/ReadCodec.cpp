/*
 * Turns a ReplayRead into a flat byte string and back. Writer appends a format byte and then every
 * field in one fixed order, as single bytes, base-128 varints or length-prefixed strings. Reader
 * walks the same order and turns any overrun into a failure flag instead of an exception, so
 * EncodeRead and DecodeReadInto must keep identical field orders.
 */
#include "library/ReadCodec.h"

#include <cstdint>

namespace vx {

namespace {

// First byte of every encoding; DecodeReadInto refuses any other value, so a change of layout
// needs a new value here.
constexpr std::uint8_t kFormat = 1;

class Writer {
public:
    void u8(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    // Seven bits per byte, lowest first, high bit set on all but the last: 300 becomes 0xAC 0x02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    // Goes through uint32, so -1 is written as the five bytes of 0xFFFFFFFF rather than
    // sign-extended to ten.
    void i32(std::int32_t v) { varint(static_cast<std::uint32_t>(v)); }
    void text(const std::string& s) {
        varint(s.size());
        m_out.append(s);
    }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_in.size(); }
    // Past the end it clears m_ok and returns 0; the final ok() check then rejects the whole
    // decode.
    std::uint8_t u8() {
        if (m_pos >= m_in.size()) {
            m_ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(m_in[m_pos++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64 && m_ok; shift += 7) {
            const std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        m_ok = false;
        return 0;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(varint())); }
    void text(std::string& into) {
        const std::uint64_t n = varint();
        // Compares the length with the bytes left instead of adding it to m_pos, so a huge length
        // cannot wrap around.
        if (!m_ok || n > m_in.size() - m_pos) {
            m_ok = false;
            into.clear();
            return;
        }
        into.assign(m_in.substr(m_pos, static_cast<std::size_t>(n)));
        m_pos += static_cast<std::size_t>(n);
    }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace

std::string EncodeRead(const ReplayRead& read) {
    Writer w;
    w.u8(kFormat);
    w.u8(static_cast<std::uint8_t>(read.result.status));
    w.text(read.result.reason);
    w.u8(read.result.offset ? 1 : 0);
    if (read.result.offset) w.varint(*read.result.offset);
    const ReplaySummary& s = read.summary;
    // No counts are written for these strings or the players: both sides walk the same lists, so
    // s.Players must have the same length when encoding and decoding.
    for (const std::string* t : {&s.Date, &s.Time, &s.Version, &s.BuildDate, &s.Map, &s.SettingsText, &s.MapTitle}) {
        w.text(*t);
    }
    for (const PlayerSlot& p : s.Players) {
        w.text(p.Name);
        w.u8(static_cast<std::uint8_t>(p.Kind));
        w.text(p.Uid);
        w.u8(p.AiLevel);
        w.text(p.Port);
        w.u8(static_cast<std::uint8_t>(p.Colour));
        w.u8(static_cast<std::uint8_t>(p.Faction));
        w.u8(static_cast<std::uint8_t>(p.Team));
        // Bit 0 holds MapHacker, bit 1 Special.
        w.u8(static_cast<std::uint8_t>((p.MapHacker ? 1 : 0) | (p.Special ? 2 : 0)));
        w.i32(p.MhRow);
        w.i32(p.SpecRow);
    }
    w.u8(s.Rating);
    w.u8(s.Game);
    w.u8(s.QuickMatch ? 1 : 0);
    w.text(s.GameType);
    w.u8(s.RecorderSlot);
    w.i32(s.Seed);
    w.i32(s.Length);
    w.text(s.ExeId);
    w.text(s.FileName);
    // Entry i of RevealedRandom goes into bit i: entries 0 and 2 set give 5.
    std::uint32_t revealed = 0;
    for (std::size_t i = 0; i < read.RevealedRandom.size(); ++i) {
        if (read.RevealedRandom[i]) revealed |= 1u << i;
    }
    w.varint(revealed);
    w.u8(read.RevealMarker ? 1 : 0);
    return w.take();
}

std::optional<ReplayRead> DecodeRead(std::string_view bytes) {
    ReplayRead read;
    if (!DecodeReadInto(bytes, read)) return std::nullopt;
    return read;
}

bool DecodeReadInto(std::string_view bytes, ReplayRead& read) {
    Reader r(bytes);
    if (r.u8() != kFormat) return false;
    const std::uint8_t status = r.u8();
    if (status > static_cast<std::uint8_t>(ReadStatus::Unreadable)) return false;
    read.result.status = static_cast<ReadStatus>(status);
    r.text(read.result.reason);
    // Cleared first because the read passed in may already hold an offset.
    read.result.offset.reset();
    if (r.u8() != 0) read.result.offset = static_cast<std::size_t>(r.varint());
    ReplaySummary& s = read.summary;
    for (std::string* t : {&s.Date, &s.Time, &s.Version, &s.BuildDate, &s.Map, &s.SettingsText, &s.MapTitle}) {
        r.text(*t);
    }
    for (PlayerSlot& p : s.Players) {
        r.text(p.Name);
        p.Kind = static_cast<char>(r.u8());
        r.text(p.Uid);
        p.AiLevel = r.u8();
        r.text(p.Port);
        p.Colour = static_cast<std::int8_t>(r.u8());
        p.Faction = static_cast<std::int8_t>(r.u8());
        p.Team = static_cast<std::int8_t>(r.u8());
        const std::uint8_t marks = r.u8();
        p.MapHacker = (marks & 1) != 0;
        p.Special = (marks & 2) != 0;
        p.MhRow = r.i32();
        p.SpecRow = r.i32();
    }
    s.Rating = r.u8();
    s.Game = r.u8();
    s.QuickMatch = r.u8() != 0;
    r.text(s.GameType);
    s.RecorderSlot = r.u8();
    s.Seed = r.i32();
    s.Length = r.i32();
    r.text(s.ExeId);
    r.text(s.FileName);
    const std::uint64_t revealed = r.varint();
    for (std::size_t i = 0; i < read.RevealedRandom.size(); ++i) read.RevealedRandom[i] = ((revealed >> i) & 1) != 0;
    read.RevealMarker = r.u8() != 0;
    // Leftover bytes fail the decode just as running short does.
    return r.ok() && r.atEnd();
}

}  // namespace vx
