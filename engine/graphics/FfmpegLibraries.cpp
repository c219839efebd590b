/*
 * Opens FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * Get runs Load on its first call and keeps the outcome, good or bad, for later calls. Load opens
 * the libraries first and then looks up the functions by name; the first failure leaves its reason
 * in `error`. An empty `error` is what marks success, so Get hands out the table only then.
 */
#include "engine/graphics/FfmpegLibraries.hpp"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <vector>

extern "C" {
#include <libavutil/macros.h>
}

namespace engine {

namespace {

// The sonames of the versions the headers describe, so that a program built against one FFmpeg
// never opens another.
constexpr const char* kLibraries[] = {
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// When `error` is set, some or all of the pointers may be null.
struct Loaded {
    FfmpegLibraries functions{};
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    std::vector<void*> handles;
    for (const char* name : kLibraries) {
        // RTLD_NOW binds symbols at once, so an unresolved one fails here and not in the middle of
        // a video. RTLD_LOCAL keeps the library's names out of the lookups of libraries loaded
        // later.
        void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when read and may return null, so it is called once and
            // the result kept.
            const char* why = ::dlerror();
            loaded.error = std::string("cannot open ") + name + (why != nullptr ? std::string(": ") + why : "");
            return loaded;
        }
        handles.push_back(handle);
    }
    // Tries the libraries in the order of kLibraries, so a caller need not know which one holds a
    // function. The pointer type comes from the field itself.
    auto find = [&](auto& function, const char* name) {
        for (void* handle : handles)
            if (void* address = ::dlsym(handle, name)) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
                return;
            }
        // Only the first missing name is reported; the search carries on but does not overwrite
        // it.
        if (loaded.error.empty()) loaded.error = std::string("FFmpeg has no ") + name;
    };
    FfmpegLibraries& f = loaded.functions;
    // Each field needs its line here: one left out would stay null without setting `error`.
    find(f.av_dict_free, "av_dict_free");
    find(f.av_dict_set, "av_dict_set");
    find(f.av_frame_alloc, "av_frame_alloc");
    find(f.av_frame_free, "av_frame_free");
    find(f.av_frame_get_buffer, "av_frame_get_buffer");
    find(f.av_frame_make_writable, "av_frame_make_writable");
    find(f.av_interleaved_write_frame, "av_interleaved_write_frame");
    find(f.av_log_set_level, "av_log_set_level");
    find(f.av_packet_alloc, "av_packet_alloc");
    find(f.av_packet_free, "av_packet_free");
    find(f.av_packet_rescale_ts, "av_packet_rescale_ts");
    find(f.av_packet_unref, "av_packet_unref");
    find(f.av_strerror, "av_strerror");
    find(f.av_write_trailer, "av_write_trailer");
    find(f.avcodec_alloc_context3, "avcodec_alloc_context3");
    find(f.avcodec_find_encoder, "avcodec_find_encoder");
    find(f.avcodec_find_encoder_by_name, "avcodec_find_encoder_by_name");
    find(f.avcodec_free_context, "avcodec_free_context");
    find(f.avcodec_open2, "avcodec_open2");
    find(f.avcodec_parameters_from_context, "avcodec_parameters_from_context");
    find(f.avcodec_receive_packet, "avcodec_receive_packet");
    find(f.avcodec_send_frame, "avcodec_send_frame");
    find(f.avformat_alloc_output_context2, "avformat_alloc_output_context2");
    find(f.avformat_free_context, "avformat_free_context");
    find(f.avformat_new_stream, "avformat_new_stream");
    find(f.avformat_write_header, "avformat_write_header");
    find(f.avio_closep, "avio_closep");
    find(f.avio_open, "avio_open");
    find(f.sws_freeContext, "sws_freeContext");
    find(f.sws_getContext, "sws_getContext");
    find(f.sws_scale, "sws_scale");
    return loaded;
}

}  // namespace

const FfmpegLibraries* FfmpegLibraries::Get(std::string& error) {
    // A local static is initialised once, even with several threads calling. A failure is kept
    // too: installing the library later has no effect until the program restarts.
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine
