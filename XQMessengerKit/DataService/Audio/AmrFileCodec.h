// AMR-NB files (the single-channel storage format: the magic "#!AMR\n" and frames
// back to back, each a header byte and its payload) and the conversions between
// them and 8 kHz mono 16-bit little-endian PCM. Every frame holds 20 ms: 160
// samples, 320 bytes of PCM. Encoding always uses mode MR67 (18-byte frames) with
// DTX off; decoding uses no bad-frame indication.
//
// The streaming writer keeps one process-wide state (file, encoder, byte count):
// one stream at a time, which the recording queue guarantees; its calls are
// serialised by a lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr char kAmrMagic[] = "#!AMR\n";
inline constexpr int kAmrMagicLength = 6;
inline constexpr int kAmrFrameSamples = 160;
inline constexpr int kAmrPcmFrameBytes = 320;
// The largest frame (type 7), header included: the size of a frame buffer.
inline constexpr int kAmrMaxFrameBytes = 32;

// The size in bytes (header included) of a frame of type 0...7; 0 for any other type.
int amrFrameSize(int frameType);
// The frame type a header byte carries (bits 3 to 6).
inline int amrFrameType(uint8_t header) { return (header >> 3) & 0x0F; }

// Creates or truncates the file, starts the encoder and writes the magic: 0, or −1
// when the file cannot be created.
int amrStreamOpen(const std::string& path);
// Encodes the whole 320-byte frames of the input (a shorter input of at least one
// byte as one frame filled up with silence) and appends them, flushed; answers the
// bytes consumed. 0 for no input, or when no stream is open.
int amrStreamWritePcm(const uint8_t* bytes, int length);
// Ends the stream: 0, or −1 when none is open.
int amrStreamClose();
// Bytes written to the open stream so far (6 after the magic; 0 with none open).
int amrStreamByteCount();

// Encodes a PCM file, read from its first byte, into an AMR file (a last short
// block filled up with silence): 0, or −1 when the input cannot be read or the
// output cannot be created.
int pcmFileToAmrFile(const std::string& pcmPath, const std::string& amrPath);

// The 48-byte WAV header of `frames` decoded frames, at the file's position.
void writeWavHeader(FILE* file, int frames);
// Reads the header byte and payload of the next frame into frame (kAmrMaxFrameBytes
// long). NO at the end of the file, for a cut-off frame, and for an undefined frame
// type (above 7), which ends a conversion.
bool readFirstAmrFrame(FILE* file, uint8_t* frame, int* outSize, uint8_t* outHeader);
// The next frame with the same header byte, skipping bytes up to the next byte equal
// to it. NO at the end of the file, for a cut-off frame, and when the byte where the
// next frame begins carries an undefined frame type (the conversion ends there).
bool readNextAmrFrame(FILE* file, uint8_t* frame, int size, uint8_t header);
// Decodes an AMR file into a WAV file; answers the number of frames written. 0 (and
// no output written) for a missing input, one without the magic, one without a
// readable first frame, or an output that cannot be created.
int amrFileToWavFile(const std::string& amrPath, const std::string& wavPath);
