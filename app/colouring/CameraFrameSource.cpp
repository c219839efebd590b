/*
 * Reads camera pictures through libv4l2 and turns them into textures. Create asks the installed
 * factory first and otherwise builds the V4L2 source. Open must succeed before NextFrame gives
 * anything: it settles the size, row length and buffer, with which NextFrame reads one picture and
 * copies it row by row into a new texture. In a build without libv4l2, Open fails and no frame
 * comes.
 */
#include "app/colouring/CameraFrameSource.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.hpp"

#if WOBBLO_HAS_V4L2
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#endif

namespace wobblo {

std::unique_ptr<CameraFrameSource> CameraFrameSource::Create() {
    if (Factory) return Factory();
    return MakeV4l2FrameSource();
}

namespace {

class V4l2FrameSource : public CameraFrameSource {
public:
    explicit V4l2FrameSource(std::string device) : _device(std::move(device)) {}
    ~V4l2FrameSource() override { Close(); }

    bool Open() override {
#if WOBBLO_HAS_V4L2
        // Non-blocking, so that a read in NextFrame returns at once with EAGAIN when no picture is
        // ready.
        _fd = v4l2_open(_device.c_str(), O_RDWR | O_NONBLOCK);
        if (_fd < 0) {
            engine::Log::Info("no camera at " + _device);
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 640;
        format.fmt.pix.height = 480;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // A driver may change the requested format and still report success, so the pixel format
        // is checked again; the size is read back below for the same reason.
        if (v4l2_ioctl(_fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            engine::Log::Warning("the camera at " + _device + " gives no RGB pictures");
            Close();
            return false;
        }
        _width = static_cast<int>(format.fmt.pix.width);
        _height = static_cast<int>(format.fmt.pix.height);
        // Rows can be padded. At width 640 the pixels alone take 640 * 3 = 1920 bytes, which is
        // the fallback when no row length is reported.
        _stride = format.fmt.pix.bytesperline > 0 ? static_cast<int>(format.fmt.pix.bytesperline) : _width * 3;
        _buffer.resize(static_cast<std::size_t>(_stride) * _height);
        return true;
#else
        engine::Log::Info("this build has no camera support");
        return false;
#endif
    }

    std::shared_ptr<engine::Texture> NextFrame() override {
#if WOBBLO_HAS_V4L2
        if (_fd < 0) return nullptr;
        const ssize_t got = v4l2_read(_fd, _buffer.data(), _buffer.size());
        // A short read is dropped, not shown half filled. EAGAIN only means that no new picture is
        // there, so it is not logged.
        if (got < static_cast<ssize_t>(_buffer.size())) {
            if (got < 0 && errno != EAGAIN) engine::Log::Warning(std::string("camera read failed: ") + std::strerror(errno));
            return nullptr;
        }
        auto frame = std::make_shared<engine::Texture>(_width, _height, "camera");
        for (int y = 0; y < _height; ++y) {
            const std::uint8_t* from = _buffer.data() + static_cast<std::size_t>(y) * _stride;
            std::uint8_t* to = frame->PixelAt(0, y);
            for (int x = 0; x < _width; ++x, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = 255;
            }
        }
        frame->MarkChanged();
        return frame;
#else
        return nullptr;
#endif
    }

private:
    // Resetting the descriptor makes a second call harmless, as when the destructor follows a
    // failed Open.
    void Close() {
#if WOBBLO_HAS_V4L2
        if (_fd >= 0) v4l2_close(_fd);
#endif
        _fd = -1;
    }

    std::string _device;
    int _fd = -1;
    int _width = 0;
    int _height = 0;
    int _stride = 0;
    std::vector<std::uint8_t> _buffer;
};

}  // namespace

std::unique_ptr<CameraFrameSource> MakeV4l2FrameSource(std::string device) {
    return std::make_unique<V4l2FrameSource>(std::move(device));
}

}  // namespace wobblo
