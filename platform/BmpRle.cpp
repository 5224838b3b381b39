#include "platform/BmpRle.h"

namespace {

const uint8_t kEndOfLine = 0;
const uint8_t kEndOfPicture = 1;
const uint8_t kMove = 2;

// One pass over a stream. A row is as wide as a stored row of an uncompressed file, padding included:
// writers code the padding too, and those pixels are dropped. The cursor may stand just right of a row
// and on the row just above the picture (where a final end of line leaves it), never further.
class RleReader {
public:
    RleReader(const uint8_t* stream, size_t size, int width, int height, int bits,
              const BmpRle::PixelSink& sink)
        : m_stream(stream), m_size(size), m_width(width), m_rowLength((width * bits + 31) / 32 * 32 / bits),
          m_height(height), m_bits(bits), m_sink(sink) {}

    bool Read() {
        while (m_at < m_size) {
            if (m_size - m_at < 2)
                return false;
            const uint8_t count = m_stream[m_at];
            const uint8_t value = m_stream[m_at + 1];
            m_at += 2;
            bool ok = true;
            if (count > 0)
                ok = Run(count, value);
            else if (value == kEndOfPicture)
                return true;
            else if (value == kEndOfLine)
                ok = MoveTo(0, m_row + 1);
            else if (value == kMove)
                ok = Move();
            else
                ok = Literal(value);
            if (!ok)
                return false;
        }
        return false; // no end code: the stream was cut short
    }

private:
    bool Fits(int count) const { return m_row < m_height && count <= m_rowLength - m_x; }

    bool MoveTo(int x, int row) {
        m_x = x;
        m_row = row;
        return x <= m_rowLength && row <= m_height;
    }

    // An RLE4 run takes the high then the low half of its byte in turn.
    bool Run(int count, uint8_t value) {
        if (!Fits(count))
            return false;
        for (int i = 0; i < count; ++i)
            Put(m_x + i, m_bits == 8 ? value : i % 2 == 0 ? value >> 4 : value & 0x0F);
        m_x += count;
        return true;
    }

    bool Move() {
        if (m_size - m_at < 2)
            return false;
        const int dx = m_stream[m_at];
        const int dy = m_stream[m_at + 1];
        m_at += 2;
        return MoveTo(m_x + dx, m_row + dy);
    }

    // The indices of a literal fill whole 16-bit words; an RLE4 literal takes high halves first.
    bool Literal(int count) {
        const size_t words = (static_cast<size_t>(count) * m_bits + 15) / 16;
        if (m_size - m_at < 2 * words || !Fits(count))
            return false;
        const uint8_t* data = m_stream + m_at;
        for (int i = 0; i < count; ++i)
            Put(m_x + i, m_bits == 8 ? data[i] : i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0x0F);
        m_x += count;
        m_at += 2 * words;
        return true;
    }

    void Put(int x, int index) {
        if (m_sink && x < m_width)
            m_sink(x, m_row, static_cast<uint8_t>(index));
    }

    const uint8_t* m_stream;
    size_t m_size;
    int m_width;
    int m_rowLength; // pixels, padding included
    int m_height;
    int m_bits;
    const BmpRle::PixelSink& m_sink;
    size_t m_at = 0;
    int m_x = 0;
    int m_row = 0;
};

} // namespace

bool BmpRle::Read(const uint8_t* stream, size_t size, int width, int height, int bitsPerIndex,
                  const PixelSink& sink) {
    // The size limit keeps a padded row's bit count within an int.
    if (width <= 0 || height <= 0 || width > (1 << 24) || (bitsPerIndex != 8 && bitsPerIndex != 4))
        return false;
    return RleReader(stream, size, width, height, bitsPerIndex, sink).Read();
}
