// libjpeg error handling shared by the JPEG decoder and encoder: an error jumps
// back to the caller's setjmp with the library's message instead of exiting.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {0};

    static void errorExit(j_common_ptr cinfo) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        std::longjmp(err->jump, 1);
    }
    static void silence(j_common_ptr, int) {}

    // Installs the handlers on a compress or decompress structure's error field.
    jpeg_error_mgr* install() {
        jpeg_std_error(&pub);
        pub.error_exit = errorExit;
        pub.emit_message = silence;
        return &pub;
    }
};
