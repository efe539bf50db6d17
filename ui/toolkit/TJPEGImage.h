// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>

// A JPEG picture held as its compressed stream: the header is read when the picture is
// loaded, the pixels are decoded the first time they are asked for and kept from then on.
// A window that is going to show the picture can have it decoded ahead, on another thread,
// while it waits for the window system; the first request then finds the pixels ready.
// A stream that cannot be read reports why on stderr once and gives a plain grey picture
// (of the header's size, or empty when not even the header could be read).
class TJPEGImage {
public:
    TJPEGImage() = default;
    TJPEGImage(const TJPEGImage &) = delete;
    TJPEGImage &operator=(const TJPEGImage &) = delete;

    /// Takes a stream that outlives the picture (built-in data) and reads its header.
    void LoadFromMemory(const std::uint8_t *data, std::size_t size, const QString &name);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Components() const { return components_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    bool Failed() const { return failed_; }
    bool Decoded() const { return !bitmap_.isNull() || failed_; }

    /// The decoded pixels (Format_RGB32), decoding on the first call (or waiting for the
    /// decoding that DecodeAhead started).
    const QImage &Bitmap();

    /// Starts decoding the pixels on another thread, unless they are decoded or being decoded.
    /// Only the compressed stream and a new image are touched there; the result is taken over
    /// (and any message printed) by the first Bitmap() on the caller's thread.
    void DecodeAhead();

    /// Starts decoding a stream that outlives the program's pictures (built-in data) on another
    /// thread before any picture holds it, for a program that knows before it has a window
    /// which pictures that window shows first. The first picture then loaded from the same bytes
    /// takes the decoding over, as if it had called DecodeAhead().
    static void DecodeEarly(const std::uint8_t *data, std::size_t size);

    /// Largest picture accepted; a header asking for more is treated as damaged rather than
    /// allocating gigabytes on its word.
    static constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

    // The outcome of one decoding: the pixels, or why there are none, and the first warning
    // about a damaged but still decodable stream.
    struct Decoding {
        QImage pixels;
        std::string error;
        std::string warning;
    };

private:
    static std::future<Decoding> takeEarlyDecoding(const std::uint8_t *data, std::size_t size);
    void fail(const QString &why);
    void takeOver(Decoding decoding);

    const std::uint8_t *data_ = nullptr;
    std::size_t size_ = 0;
    QString name_;
    int width_ = 0;
    int height_ = 0;
    int components_ = 0;
    bool failed_ = false;
    QImage bitmap_;
    std::future<Decoding> ahead_; // valid while a decoding started by DecodeAhead is not taken over
};
