"""report.html of a real sweep in Debian's headless Chromium, with the network switched off: every
chart is drawn (one line per configuration), a point shows its values on hover, the milestone
tables are there, and the console stays clean."""
import os
import sys
import unittest

import lab_support as support

sys.path.insert(0, os.path.join(support.SOURCE, "tests", "web"))
from browser import Browser  # noqa: E402

# Ten minutes, so the stretches with nothing new (first 10 minutes) have their chart too.
SWEEP = {"name": "report", "seconds": 600, "profiles": ["player", "engaged"], "seeds": [1]}
CHARTS = ["chart-bestDepth", "chart-cash", "chart-purchases", "chart-tearsPerMinute", "chart-sinceNew", "chart-quiet"]


class ReportInChromiumTest(unittest.TestCase):
    def test_the_report_draws_every_chart_offline_with_a_clean_console(self):
        with support.Folder() as folder:
            out = os.path.join(folder, "out")
            status, said = support.lab("run", support.write_json(os.path.join(folder, "s.json"), SWEEP), "--out", out)
            self.assertEqual(status, 0, said)
            page = support.read(os.path.join(out, "report.html"))
            self.assertNotIn('src="http', page)
            self.assertNotIn('href="http', page)
            browser = Browser(os.path.join(folder, "profile"))
            try:
                browser.cdp("Network.enable")
                browser.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=0,
                            uploadThroughput=0)
                browser.open("file://" + os.path.join(out, "report.html"))
                # The charts are drawn (or fail) as fast as the machine goes: only a page that never
                # gets there is given up on (browser.STALL_SECONDS).
                state = browser.wait_until("the charts drawn or failed",
                                           lambda: browser.script("return document.body.dataset.charts || ''"))
                self.assertEqual(state, "drawn", browser.read_console())
                for chart in CHARTS:
                    marks = browser.script(
                        "const c = document.getElementById(arguments[0]);"
                        " return [c.querySelectorAll('svg .mark-line path').length,"
                        " c.querySelectorAll('svg .mark-rect path').length,"
                        " c.querySelectorAll('svg .mark-symbol path').length];", chart)
                    if chart == "chart-quiet":
                        self.assertEqual(marks[1], 2, chart)  # one bar a configuration, the first 10 minutes
                    else:
                        self.assertEqual(marks[0], 2, chart)  # a line for each configuration
                        self.assertGreater(marks[2], 50, chart)  # the points that answer a hover
                tables = browser.script("return Array.from(document.querySelectorAll('#milestones caption'))"
                                        ".map(c => c.textContent)")
                self.assertEqual(tables, ["player", "engaged"])
                # A pointer over the depth chart brings up the nearest point's values.
                box = browser.script("const r = document.querySelector('#chart-bestDepth svg .mark-line path')"
                                     ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];")
                browser.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=box[0], y=box[1])
                tooltip = browser.wait_until("the tooltip of a point", lambda: browser.script(
                    "const t = document.getElementById('vg-tooltip-element');"
                    " return t && t.classList.contains('visible') && t.textContent.includes('configuration')"
                    " ? t.textContent : ''"))
                self.assertIn("configuration", tooltip)
                self.assertIn("metres", tooltip)
                self.assertEqual(browser.read_console(), [])
            finally:
                browser.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
