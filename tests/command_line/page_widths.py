"""Lays an HTML page out in headless Chromium at the viewport widths given
and prints, for each width, one line: the width, the page's scroll width,
and for every box (<pre>) its section's id, how many pixels taller it is
than with none of its rows wrapped (0: every row on one line), and the
left edge of each bar of ■ in it (-1: a bar broken over two lines):

    390 390 personal_data:22: destiny_tendency:0:34,34,34 ...

    page_widths.py PAGE PROFILE_FOLDER WIDTH...

The browser is driven over its debugging pipe (file descriptors 3 and 4),
so that the page itself runs no script."""
import fcntl
import json
import os
import subprocess
import sys


# Runs in the browser's copy of the page, never in the page itself.
WRAPPED_ROWS = """
[document.documentElement.scrollWidth].concat(Array.from(document.querySelectorAll('pre'), box => {
    const height = box.offsetHeight;
    box.style.whiteSpace = 'pre';
    const unwrapped = box.offsetHeight;
    box.style.whiteSpace = '';
    const bars = Array.from(box.querySelectorAll('span'), span => span)
        .filter(span => /^■+$/.test(span.textContent))
        .map(span => span.getClientRects().length == 1 ? Math.round(span.getClientRects()[0].left) : -1);
    return box.closest('section').id + ':' + (height - unwrapped) + ':' + bars.join(',');
})).join(' ')
"""


def main():
    page, profile, widths = sys.argv[1], sys.argv[2], [int(w) for w in sys.argv[3:]]
    # The browser reads its commands on descriptor 3 and answers on 4.
    to_browser_read, to_browser = (fcntl.fcntl(end, fcntl.F_DUPFD_CLOEXEC, 10) for end in os.pipe())
    from_browser, from_browser_write = (fcntl.fcntl(end, fcntl.F_DUPFD_CLOEXEC, 10) for end in os.pipe())
    for low in (3, 4):
        try:
            os.close(low)
        except OSError:
            pass
    os.dup2(to_browser_read, 3)
    os.dup2(from_browser_write, 4)
    options = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", "--remote-debugging-pipe", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        options.append("--no-sandbox")
    browser = subprocess.Popen(options, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    for end in (3, 4, to_browser_read, from_browser_write):
        os.close(end)
    reader = os.fdopen(from_browser, "rb")
    pending = b""
    sent = 0

    def receive():
        nonlocal pending
        while b"\0" not in pending:
            chunk = reader.read1(65536)
            if not chunk:
                raise SystemExit("the browser ended")
            pending += chunk
        message, pending = pending.split(b"\0", 1)
        return json.loads(message)

    def call(method, params=None, session=None, until_event=None):
        nonlocal sent
        sent += 1
        message = {"id": sent, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(to_browser, json.dumps(message).encode() + b"\0")
        result, seen = None, until_event is None
        while result is None or not seen:
            answer = receive()
            if answer.get("id") == sent:
                if "error" in answer:
                    raise SystemExit(method + ": " + json.dumps(answer["error"]))
                result = answer["result"]
            elif answer.get("method") == until_event:
                seen = True
        return result

    try:
        target = call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        call("Page.enable", session=session)
        for width in widths:
            call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": 844, "deviceScaleFactor": 1, "mobile": width < 600},
                 session=session)
            call("Page.navigate", {"url": "file://" + os.path.abspath(page)}, session=session,
                 until_event="Page.loadEventFired")
            measured = call("Runtime.evaluate", {
                "expression": WRAPPED_ROWS,
                "returnByValue": True}, session=session)["result"]["value"]
            print(width, measured, flush=True)
        call("Browser.close")
    finally:
        browser.wait(timeout=30)


main()
