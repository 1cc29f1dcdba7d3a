/*
 * Builds a serialized ONNX model by hand from nested protocol-buffer fields. The helpers write a
 * tag, then either a varint or a length and its bytes. A nested message needs its length in front,
 * so channelMeanModel works from the inside out: weights, initializer, node, graph, model.
 */
#include "support/OnnxFixtures.h"

#include <initializer_list>

namespace OnnxFixtures {

namespace {

// The protocol-buffer wire format, just as much of it as a model file needs.
void appendVarint(QByteArray& out, quint64 value)
{
    // The low seven bits go first and a set high bit says more follow, so 300 becomes AC 02.
    // Testing at the end lets 0 still write its one byte.
    do {
        quint8 byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

QByteArray varintField(int field, qint64 value)
{
    QByteArray out;
    // Wire type 0 leaves the low three bits clear: field 8 gives the tag 0x40, while field 20
    // gives 160, which itself takes two bytes.
    appendVarint(out, quint64(field) << 3);
    appendVarint(out, quint64(value));
    return out;
}

QByteArray bytesField(int field, const QByteArray& bytes)
{
    QByteArray out;
    // Wire type 2 marks a length-prefixed payload, so field 1 gives the tag 0x0A.
    appendVarint(out, (quint64(field) << 3) | 2);
    appendVarint(out, quint64(bytes.size()));
    return out + bytes;
}

QByteArray floatTensorInfo(const QByteArray& name, std::initializer_list<qint64> dims)
{
    QByteArray shape;
    for (const qint64 dim : dims)
        shape += bytesField(1, varintField(1, dim));                                 // dim { dim_value }
    const QByteArray tensor = varintField(1, 1) + bytesField(2, shape);                // elem_type FLOAT, shape
    return bytesField(1, name) + bytesField(2, bytesField(1, tensor));                 // name, type { tensor_type }
}

QByteArray intsAttribute(const QByteArray& name, std::initializer_list<qint64> values)
{
    QByteArray out = bytesField(1, name);
    for (const qint64 v : values)
        out += varintField(8, v);  // ints
    return out + varintField(20, 7);  // type INTS
}

}  // namespace

QByteArray channelMeanModel(int width, int height)
{
    QByteArray weights;
    const float third = 1.0f / 3;
    for (int i = 0; i < 3; ++i)
        weights.append(reinterpret_cast<const char*>(&third), 4);
    // One output channel, three input channels and a 1 × 1 kernel: channel values 30, 60 and 90
    // give 60.
    QByteArray initializer;
    for (const qint64 dim : {1, 3, 1, 1})
        initializer += varintField(1, dim);                                          // dims
    initializer += varintField(2, 1) + bytesField(8, "w") + bytesField(9, weights);  // FLOAT, name, raw_data

    // Names tie the graph together: x must match the graph's input, w the initializer and y the
    // graph's output.
    const QByteArray node = bytesField(1, "x") + bytesField(1, "w") + bytesField(2, "y") + bytesField(3, "mean")
                            + bytesField(4, "Conv") + bytesField(5, intsAttribute("kernel_shape", {1, 1}));
    const QByteArray graph = bytesField(1, node) + bytesField(2, "channel-mean") + bytesField(5, initializer)
                             + bytesField(11, floatTensorInfo("x", {1, 3, height, width}))
                             + bytesField(12, floatTensorInfo("y", {1, 1, height, width}));
    return varintField(1, 7) + bytesField(2, "quintara-tests") + bytesField(7, graph)
           + bytesField(8, varintField(2, 11));  // ir_version, producer, graph, opset_import { version }
}

}  // namespace OnnxFixtures
