/*
 * Captures a window's screen area as 32-bit pixels and hands it on in one of three ways: discarded
 * once steady, counted by colour, or encoded as a PNG file. Every public function goes through
 * SteadyPicture. SteadyPicture forces a repaint, then keeps grabbing the screen with GDI until it
 * sees a picture that is not all one colour and has not changed for kSteadyTime. The captures go
 * into a top-down DIB section, so the pixel vector can be handed straight to the WIC encoder as
 * 32bpp BGR.
 */
#include "screenshot.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "remote_window.h"
#include "shell/win/gdi_win.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

using Microsoft::WRL::ComPtr;

// How long consecutive captures must stay identical and not blank before the window counts as
// drawn.
constexpr auto kSteadyTime = 250ms;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // top-down rows of 0x00RRGGBB
  // Compares width, height and every pixel, which lets SteadyPicture notice any change between two
  // captures.
  bool operator==(const Picture&) const = default;
};

// Owns the whole-screen device context from GetDC(nullptr) and releases it in the destructor;
// copying is deleted so it is released exactly once.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};


// Copies the screen rectangle into a DIB section, whose bits can be read.
Picture CaptureScreen(const RECT& area) {
  // Size comes from the rectangle, so a RECT with left 10 and right 110 gives a width of 100.
  Picture picture{area.right - area.left, area.bottom - area.top, {}};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Locals are destroyed in reverse order, so the selection ends before the bitmap and memory DC
  // go away, and the screen DC is released last.
  const ScreenDc screen;
  const UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  void* bits = nullptr;
  const UniqueBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!memory || !bitmap) throw std::runtime_error("cannot make a bitmap for the screen");
  const Selection selection(memory.get(), bitmap.get());
  // CAPTUREBLT also copies layered windows that lie over the area, so the picture matches what the
  // screen shows.
  if (!BitBlt(memory.get(), 0, 0, picture.width, picture.height, screen.get(), area.left, area.top,
              SRCCOPY | CAPTUREBLT)) {
    throw std::runtime_error("cannot copy the screen");
  }
  // Ensures GDI has finished drawing into the DIB before its bits are read directly through the
  // pointer.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  // The size_t cast keeps width * height from overflowing int before the copy of that many pixels.
  picture.pixels.assign(first, first + static_cast<size_t>(picture.width) * picture.height);
  return picture;
}

// True when every pixel equals the first; an empty picture counts as blank because all_of never
// calls the lambda.
bool IsBlank(const Picture& picture) {
  return std::ranges::all_of(picture.pixels, [&](uint32_t pixel) { return pixel == picture.pixels.front(); });
}

void Check(HRESULT result, const char* step) {
  if (FAILED(result)) throw std::runtime_error(std::string("cannot write the PNG: ") + step);
}

void WritePng(const Picture& picture, const std::filesystem::path& file) {
  // Balances CoUninitialize only with a successful CoInitializeEx, including S_FALSE when COM was
  // already initialised; a failure such as a different apartment mode leaves the thread's COM
  // state as it was.
  struct ComScope {
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ~ComScope() {
      if (SUCCEEDED(result)) CoUninitialize();
    }
  } com;
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)), "factory");
  ComPtr<IWICBitmap> source;
  // Bytes per row, e.g. width 100 gives 400, and the buffer size passed is 400 * height.
  const UINT stride = static_cast<UINT>(picture.width) * sizeof(uint32_t);
  // 32bppBGR matches the DIB's layout: a little-endian 0x00RRGGBB word lies in memory as blue,
  // green, red, unused.
  Check(factory->CreateBitmapFromMemory(picture.width, picture.height, GUID_WICPixelFormat32bppBGR, stride,
                                        stride * picture.height,
                                        reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.pixels.data())),
                                        &source),
        "bitmap");
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(&stream), "stream");
  Check(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE), "file");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "encoder");
  Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "encoder start");
  ComPtr<IWICBitmapFrameEncode> frame;
  Check(encoder->CreateNewFrame(&frame, nullptr), "frame");
  Check(frame->Initialize(nullptr), "frame start");
  Check(frame->WriteSource(source.Get(), nullptr), "pixels");
  // The frame must be committed before the encoder; the PNG is complete only after the encoder's
  // commit.
  Check(frame->Commit(), "frame end");
  Check(encoder->Commit(), "file end");
}

// Wine copies a window's drawing to the screen some time after the window
// has painted it, and settles the window's place among the others on the
// screen some time after showing it; so the window counts as drawn once the
// screen shows something there that stays the same for a while.
Picture SteadyPicture(HWND window) {
  // RDW_UPDATENOW paints the frame and every child window before returning, so the first capture
  // is not of stale content.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle(window);
  const RECT area = OuterRect(window);
  Picture last = CaptureScreen(area);
  auto steadySince = std::chrono::steady_clock::now();
  const bool steady = WaitFor([&] {
    Picture next = CaptureScreen(area);
    const auto now = std::chrono::steady_clock::now();
    // Any change or a blank picture restarts the clock; a picture that stays the same from 0 ms to
    // 250 ms ends the wait with true.
    if (next != last || IsBlank(next)) steadySince = now;
    last = std::move(next);
    return now - steadySince >= kSteadyTime;
  });
  // WaitFor gave up while the picture still changed or stayed blank.
  if (!steady) throw std::runtime_error("the window does not show steadily");
  // The last capture is identical to every capture taken during the steady stretch.
  return last;
}

}  // namespace

void WaitUntilDrawn(HWND window) { SteadyPicture(window); }

std::map<COLORREF, int> ColoursOf(HWND window) {
  std::map<COLORREF, int> counts;
  for (const uint32_t pixel : SteadyPicture(window).pixels) {
    // Splits 0x00RRGGBB into its channels, e.g. 0x00FF8000 becomes RGB(255, 128, 0), stored as
    // COLORREF 0x000080FF.
    ++counts[RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF)];
  }
  return counts;
}

void SaveScreenshot(HWND window, std::string_view name) {
  const wchar_t* chosen = _wgetenv(L"VELMOROV_SHOTS");
  // An unset or empty variable falls back to the folder the build defines.
  const std::filesystem::path folder = chosen && *chosen ? std::filesystem::path(chosen) : VELMOROV_SHOTS_DEFAULT;
  // Does nothing when the folder exists; failures throw std::filesystem::filesystem_error, which
  // is a std::runtime_error.
  std::filesystem::create_directories(folder);
  WritePng(SteadyPicture(window), folder / (std::string(name) + ".png"));
}

}  // namespace velmorov::e2e
