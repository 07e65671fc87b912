// A word and a second automaton in the page: the word's verdicts and run,
// its errors, B's conversion, the common word and the differences, their
// views, Cancel, and no answer about other input than the one shown.
import { after, describe } from "node:test";
import assert from "node:assert/strict";
import { closeBrowser, pageTest, randomAutomaton } from "./page.mjs";

after(closeBrowser);

// 0 --p0--> 1, 1 --t--> 1 in set 0; 0 --!p0--> 2, 2 --p1--> 2 in no set.
const A = "3 1\n0 1 -1 1 p0 2 ! p0 -1\n1 0 0 -1 1 t -1\n2 0 -1 2 p1 -1\n";

const checkWord = async (page, word) => {
  await page.fill("#word", word);
  await page.press("#word", "Enter");
};

// Waits for the answer to a word: a verdict for A, or an error.
const wordAnswer = async (page) => {
  await page.waitForFunction(() => document.getElementById("word-verdict").textContent !== "" ||
                             document.getElementById("word-error").textContent !== "");
  return page.evaluate(() => {
    const verdict = document.getElementById("word-verdict");
    return {
      verdict: verdict.textContent, prefix: verdict.dataset.prefix ?? null, cycle: verdict.dataset.cycle ?? null,
      b: document.getElementById("word-verdict-b").textContent, error: document.getElementById("word-error").textContent,
    };
  });
};

// Opens `text` as B through its file chooser and waits for B's status.
const openB = async (page, text) => {
  await page.evaluate(() => { document.getElementById("status-b").textContent = ""; });
  await page.setInputFiles("#file-b", { name: "b.txt", mimeType: "text/plain", buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById("status-b").textContent !== "");
};

// `text` (a random automaton of no sets, state 0 first) with one
// acceptance set that no state is in, so that a search on it (a word's
// check, or the common word with it) has every reachable pair to explore,
// up to its budget; state 0 tagged `tags`.
const withUnmetSet = (text, tags = "") => text.replace(/^(\d+) 0\n0 1 /, `$1 1\n0 1 ${tags}`);

// Checks `word` by Enter and says, in the same task, whether a drawing is
// still shown ("drawing") or not ("no drawing"); then, that nothing of
// the word before is said either.
const checkWordNow = async (page, word) => {
  const [drawn, said] = await page.evaluate((text) => {
    const field = document.getElementById("word");
    field.value = text;
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    return [document.querySelector("#graph svg") === null ? "no drawing" : "drawing",
            ["word-verdict", "word-verdict-b", "word-run", "word-progress"].map((id) => document.getElementById(id).textContent)];
  }, word);
  assert.deepEqual(said, ["", "", "", "Checking the word…"], word);
  return drawn;
};

// The same for B's text typed, with what the note under the drawing says
// then.
const typeBNow = (page, text) => page.evaluate((value) => {
  const box = document.getElementById("input-b");
  box.value = value;
  box.dispatchEvent(new Event("input"));
  return `${document.querySelector("#graph svg") === null ? "no drawing" : "drawing"}: ${document.getElementById("graph-note").textContent}`;
}, text);

// The transitions the drawn run takes, by their titles.
const runEdges = (page) => page.evaluate(() => [...document.querySelectorAll("#graph g.edge")]
  .filter((g) => g.querySelector("path").getAttribute("stroke") === "#e67e00")
  .map((g) => g.querySelector("title").textContent).sort());

const edgeStroke = (page, title) => page.evaluate((t) => {
  const g = [...document.querySelectorAll("#graph g.edge")].find((e) => e.querySelector("title").textContent === t);
  return g ? g.querySelector("path").getAttribute("stroke") : null;
}, title);

describe("a word and a second automaton", () => {
  pageTest("decides a word, lists its run and draws it", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(A, "a.txt"));
    await checkWord(page, "p0 | p1; p1; cycle{p2; !p2}");
    const got = await wordAnswer(page);
    assert.deepEqual(got, { verdict: "A: accepted", prefix: "0 1", cycle: "1 1 1", b: "", error: "" });
    assert.match(await session.text("word-run"), /^A's run on the word: 0 → 1 → 1 → 1 → 1, then round the cycle\. Draw it/);
    assert.match(await session.text("word-run"), /0 → 1 on p0 reading p0 \| p1, taking p0/);
    const drawn = await session.redrawn(() => page.click("#word-run button"));
    assert.equal(await page.inputValue("#view"), "run");
    assert.deepEqual(drawn.states, [0, 1, 2]);
    assert.equal(await edgeStroke(page, "0->1"), "#e67e00");
    assert.equal(await edgeStroke(page, "0->2"), "black");
    assert.match(await session.text("graph-note"), /^A's run on the word, and the states near it: /);
    await checkWord(page, "!p0; cycle{p1}");
    assert.deepEqual(await wordAnswer(page), { verdict: "A: not accepted (runs read the whole word, but none meets every set)", prefix: null,
                                               cycle: null, b: "", error: "" });
  });

  pageTest("says where a word goes wrong, and gives no verdict for it", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(A, "a.txt"));
    const rows = [
      ["p0 &; cycle{p1}", 5], ["p0; p1", 7], ["cycle{}", 7], ["cycle{p0 ++ p1}", 10], ["q7; cycle{p0}", 1],
    ];
    for (const [word, column] of rows) {
      await page.evaluate(() => { document.getElementById("word-error").textContent = ""; });
      await checkWord(page, word);
      const got = await wordAnswer(page);
      assert.match(got.error, new RegExp(`^The word cannot be read at column ${column}: expected .+\\.$`), word);
      assert.equal(got.verdict, "", word);
    }
  });

  pageTest("converts B as A is, finds a common word that both accept, and says what changed", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(A, "a.txt"));
    await openB(page, "1 0\n0 1 -1 0 & p0 x -1\n");
    assert.equal(await session.text("status-b"), "1");
    assert.match(await session.text("messages-b"), /^unknown character 0x78\nerror in automaton\n$/);
    assert.equal(await session.text("where-b"), "Reading stopped at line 2, column 15 (2:15).");
    assert.equal(await page.textContent("#excerpt-b mark"), "x");
    await page.click("#show-stop-b");
    assert.deepEqual(await page.evaluate(() => {
      const box = document.getElementById("input-b");
      return [document.activeElement === box, box.value.slice(box.selectionStart, box.selectionEnd)];
    }), [true, "x"]);
    assert.equal(await session.text("intersection"), "");
    // B: always p0 and not p1, one set.
    await openB(page, "1 1\n0 1 0 -1 0 & p0 ! p1 -1\n");
    assert.equal(await session.text("status-b"), "0");
    await page.waitForFunction(() => document.getElementById("intersection").dataset.word !== undefined);
    const word = await page.getAttribute("#intersection", "data-word");
    assert.equal(word, "p0 & !p1; cycle{p0 & !p1}");
    assert.match(await session.text("intersection"), /^A and B accept a common word: /);
    assert.match(await session.text("common-run"), /A's run on it: 0 → 1 → 1/);
    assert.match(await session.text("common-run"), /B's run on it: 0 → 0 → 0/);
    // Pasted into the word field: accepted by both.
    await checkWord(page, word);
    const got = await wordAnswer(page);
    assert.deepEqual([got.verdict, got.b], ["A: accepted", "B: accepted"]);
    // What changed from A to B.
    await page.waitForFunction(() => document.getElementById("diff").dataset.statesRemoved !== undefined);
    const diff = await page.evaluate(() => ({ ...document.getElementById("diff").dataset }));
    assert.deepEqual(diff, {
      sets: "", statesAdded: "", statesRemoved: "1 2", statesChanged: "0",
      transitionsAdded: "0->0:&p0!p1", transitionsRemoved: "0->1:p0 0->2:!p0 1->1:t 2->2:p1",
    });
    assert.match(await session.text("diff"), /^From A to B, B adds 1 transition, removes 2 states and 4 transitions and changes the fill or tags of 1 state\./);
    const drawn = await session.redrawn(() => page.click("#show-diff"));
    assert.deepEqual(drawn.states, [0, 1, 2]);
    assert.equal(await edgeStroke(page, "0->0"), "#15803d");
    assert.equal(await edgeStroke(page, "0->1"), "#b91c1c");
    assert.match(await session.text("legend"), /added in B.*removed from A.*changed/);
    // Other settings: the differences view asked for again, and drawn.
    const capped = await session.redrawn(async () => {
      await page.fill("#cap", "2");
      await page.press("#cap", "Enter");
      await page.locator("#cap").blur();
    });
    assert.deepEqual(capped.states, [0, 1]);
    assert.match(await session.text("graph-note"), /1 more state beyond the cap of 2/);
    // Swapped: B is drawn.
    await page.click("#b-details > summary");
    const swapped = await session.redrawn(() => page.click("#swap"));
    assert.deepEqual(swapped.states, [0]);
    // Each holds the other's automaton and file name.
    assert.equal(await page.inputValue("#input-b"), A);
    assert.deepEqual([await session.text("input-summary"), await session.text("b-summary")], ["from b.txt", "from a.txt"]);
    await page.click("#input-details > summary");
    assert.equal(await page.inputValue("#input"), "1 1\n0 1 0 -1 0 & p0 ! p1 -1\n");
  });

  pageTest("shows no answer about an A or B it no longer shows", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(A, "a.txt"));
    await openB(page, "1 0\n0 1 -1 0 t -1\n");
    await page.waitForFunction(() => document.getElementById("intersection").dataset.word !== undefined);
    await checkWord(page, "cycle{p0}");
    await wordAnswer(page);
    // A new A: every answer about the old one is gone at once, in the
    // same task as the edit.
    await page.evaluate(() => { document.getElementById("input-details").open = true; });
    const said = await page.evaluate(() => {
      const input = document.getElementById("input");
      input.value = "1 0\n0 1 -1 0 p1 -1\n";
      input.dispatchEvent(new Event("input"));
      return ["word-verdict", "word-verdict-b", "intersection", "diff", "word-run", "common-run"]
        .map((id) => document.getElementById(id).textContent).concat(document.getElementById("intersection").dataset.word ?? null);
    });
    assert.deepEqual(said, ["", "", "", "", "", "", null]);
    // Then answers about the new one.
    await page.waitForFunction(() => document.getElementById("intersection").dataset.word !== undefined);
    assert.equal(await page.getAttribute("#intersection", "data-word"), "cycle{p1}");
  });

  pageTest("checks a long word with progress, and cancels the check", async (session) => {
    const { page } = session;
    // One acceptance set that no state is in: the check has every reachable
    // pair to explore, up to its budget.
    const big = withUnmetSet(randomAutomaton(3000, 15000, 17));
    await session.redrawn(() => session.open(big, "a.txt"));
    await checkWord(page, `cycle{${Array(1000).fill("true").join("; ")}}`);
    await page.waitForFunction(() => /pairs explored/.test(document.getElementById("word-progress").textContent));
    await page.click("#cancel-word");
    assert.equal(await session.text("word-progress"), "The check of the word was cancelled.");
    assert.equal(await page.isHidden("#cancel-word"), true);
    assert.equal(await session.text("word-verdict"), "");
    // The worker started afresh answers the next word.
    await checkWord(page, "cycle{true}");
    assert.match((await wordAnswer(page)).verdict, /^A: not accepted/);
  });

  pageTest("draws a run only while it is the run of the word and the B shown", async (session) => {
    const { page } = session;
    // G F p0: 0 in no set, 1 in set 0; p0 leads to 1, !p0 to 0.
    await session.redrawn(() => session.open("2 1\n0 1 -1 1 p0 0 ! p0 -1\n1 0 0 -1 1 p0 0 ! p0 -1\n", "gfp0.txt"));
    await checkWord(page, "p0; cycle{!p0; p0}");
    await wordAnswer(page);
    await session.redrawn(() => page.click("#word-run button"));
    assert.deepEqual(await runEdges(page), ["0->1", "1->0"]);
    // Another word: the old run goes in the same task, the new one is drawn.
    const redrawn = session.redrawn(async () => assert.equal(await checkWordNow(page, "cycle{p0}"), "no drawing"));
    await redrawn;
    assert.deepEqual(await runEdges(page), ["0->1", "1->1"]);
    assert.match(await session.text("graph-note"), /^A's run on the word/);
    // A word A does not accept: no run, said.
    assert.equal(await checkWordNow(page, "cycle{!p0 & p0}"), "no drawing");
    await page.waitForFunction(() => /not accepted/.test(document.getElementById("word-verdict").textContent));
    assert.equal(await session.text("graph-note"), "A's run on the word is drawn once a word A accepts is checked.");
    assert.equal(await page.$("#graph svg"), null);

    // A's run on the common word, then a B that shares no word with A.
    await openB(page, "1 1\n0 1 0 -1 0 p0 -1\n");
    await page.waitForFunction(() => document.getElementById("intersection").dataset.word !== undefined);
    await session.redrawn(() => page.click("#common-run button"));
    assert.deepEqual(await runEdges(page), ["0->1", "1->1"]);
    assert.match(await session.text("graph-note"), /^A's run on the common word, and the states near it: 2 states, 4 transitions\./);
    assert.equal(await typeBNow(page, "1 1\n0 1 0 -1 0 ! p0 -1\n"),
                 "no drawing: A's run on a common word is drawn once B is open and shares a word with A.");
    await page.waitForFunction(() => document.getElementById("intersection").className === "none");
    assert.equal(await session.text("graph-note"), "A's run on a common word is drawn once B is open and shares a word with A.");
    assert.equal(await page.$("#graph svg"), null);
  });

  pageTest("draws the differences of the B shown at once, whatever else the worker does, and never an old B's", async (session) => {
    const { page } = session;
    const big = randomAutomaton(3000, 15000, 17);
    await session.redrawn(() => session.open(big, "a.txt"));
    // B: one acceptance set that no state is in, so that the common-word
    // search runs to its budget, and state 0 with another tag.
    await openB(page, withUnmetSet(big, "5 "));
    await page.waitForSelector("#show-diff");
    assert.match(await session.text("diff"), /changes the fill or tags of 1 state and changes the number of acceptance sets from 0 to 1/);
    assert.equal(await page.getAttribute("#diff", "data-sets"), "0 1");
    const drawn = await session.redrawn(() => page.click("#show-diff"));
    assert.deepEqual(drawn.states, [0]);
    // Drawn while the search goes on.
    assert.match(await session.text("intersection"), /^Looking for a common word/);
    // Another B: the drawing goes in the same task, and B's differences
    // are drawn once they are known.
    await page.click("#b-details > summary");
    const again = session.redrawn(async () => assert.equal(await typeBNow(page, withUnmetSet(big, "7 ")),
                                                             "no drawing: Reading B: the differences from A to B are drawn once it is read."));
    assert.deepEqual((await again).states, [0]);
    assert.match(await page.textContent("#graph svg"), /0\s*7/);
    // A B with an error: no differences, said, and nothing of the old ones.
    assert.match(await typeBNow(page, "1 0\n0 1 -1 0 x -1\n"), /^no drawing: Reading B/);
    await page.waitForFunction(() => document.getElementById("status-b").textContent === "1");
    assert.equal(await session.text("graph-note"), "Open a second automaton, B, without an error to see what changed from A to B.");
    assert.equal(await page.$("#graph svg"), null);
    assert.equal(await page.getAttribute("#graph", "aria-busy"), null);
  });

  pageTest("Cancel stops its own question and asks nothing again", async (session) => {
    const { page } = session;
    const big = randomAutomaton(3000, 15000, 17);
    await session.redrawn(() => session.open(big, "a.txt"));
    await openB(page, withUnmetSet(big));
    await page.waitForSelector("#show-diff");
    // Progress from the search's first second on.
    await page.waitForFunction(() => / explored…$/.test(document.getElementById("intersection").textContent), null, { timeout: 3000 });
    assert.match(await session.text("intersection"), /^Looking for a common word: [\d,]+ pairs explored…$/);
    await page.click("#cancel-compare");
    // The worker started afresh converts A and B again, and asks nothing.
    await page.waitForTimeout(1500);
    assert.equal(await session.text("intersection"), "The search for a common word was cancelled.");
    assert.match(await session.text("diff"), /^From A to B, B changes the number of acceptance sets from 0 to 1\./);

    // A search that ended stays ended when a word's check is cancelled: A
    // with one set no state is in, so that the check explores every pair.
    await session.redrawn(() => session.open(withUnmetSet(big), "a1.txt"));
    await openB(page, "1 0\n0 1 -1 0 t -1\n");
    await page.waitForFunction(() => document.getElementById("intersection").className === "none");
    const said = await session.text("intersection");
    assert.match(said, /^A and B accept no common word/);
    await checkWord(page, `cycle{${Array(1000).fill("p0 | !p0").join("; ")}}`);
    await page.waitForSelector("#cancel-word:not([hidden])");
    // Every text the common word's answer shows from now on.
    await page.evaluate(() => {
      const element = document.getElementById("intersection");
      window.intersectionTexts = [];
      new MutationObserver(() => window.intersectionTexts.push(element.textContent))
        .observe(element, { childList: true, characterData: true, subtree: true });
    });
    await page.click("#cancel-word");
    await page.waitForTimeout(1500);
    assert.deepEqual(await page.evaluate(() => window.intersectionTexts), []);
    assert.equal(await session.text("intersection"), said);
    assert.equal(await session.text("word-progress"), "The check of the word was cancelled.");
  });

  pageTest("puts B's file in its text box up to 512 KB, and stops a search for a new B", async (session) => {
    const { page } = session;
    const big = randomAutomaton(3000, 15000, 17);
    await session.redrawn(() => session.open(big, "a.txt"));
    // B: one set no state is in, so that the common-word search runs to its
    // budget; blanks after it to the sizes at the text box's bound.
    const slow = withUnmetSet(big);
    for (const size of [512 * 1024, 512 * 1024 + 1]) {
      await openB(page, slow + " ".repeat(size - Buffer.byteLength(slow)));
      const [value, placeholder] = [await page.inputValue("#input-b"), await page.getAttribute("#input-b", "placeholder")];
      assert.deepEqual([value.length, placeholder], size <= 512 * 1024 ? [size, ""] : [0, "b.txt is too large for the text box: it is read as it is."]);
    }
    await page.waitForFunction(() => / explored…$/.test(document.getElementById("intersection").textContent));
    // A new B while the search goes on: converted at once, not after it.
    await page.evaluate(() => { document.getElementById("status-b").textContent = ""; });
    await page.click("#b-details > summary");
    await page.fill("#input-b", "1 0\n0 1 -1 0 t -1\n");
    await page.waitForFunction(() => document.getElementById("status-b").textContent === "0", null, { timeout: 5000 });
  });

  pageTest("asks nothing about A and B without a B, and swaps an A alone into B", async (session) => {
    const { page } = session;
    await session.redrawn(() => session.open(A, "a.txt"));
    assert.deepEqual([await session.text("intersection"), await session.text("diff")], ["", ""]);
    assert.equal(await page.isHidden("#cancel-compare"), true);
    await page.click("#b-details > summary");
    await session.converted(() => page.click("#swap"));
    assert.equal(await session.text("where"), "Paste, type, open or drop an automaton…");
    await page.waitForFunction(() => document.getElementById("status-b").textContent === "0");
    assert.deepEqual([await page.inputValue("#input-b"), await session.text("b-summary")], [A, "from a.txt"]);
    assert.equal(await session.text("intersection"), "");
  });

  pageTest("swaps A and B as the files they came from, too large for the text boxes", async (session) => {
    const { page } = session;
    const [a, b] = [randomAutomaton(12000, 60000, 5), randomAutomaton(12001, 60000, 6)];
    await session.redrawn(() => session.open(a, "a.txt"));
    await openB(page, b);
    assert.equal(await page.inputValue("#input-b"), "");
    await page.evaluate(() => { document.getElementById("status").textContent = ""; });
    await page.click("#b-details > summary");
    await page.click("#swap");
    await page.waitForFunction(() => document.getElementById("status").textContent === "0" &&
                               document.getElementById("status-b").textContent === "0");
    assert.deepEqual([await page.inputValue("#input"), await page.inputValue("#input-b")], ["", ""]);
    assert.deepEqual([await session.text("input-summary"), await session.text("b-summary")], ["from b.txt", "from a.txt"]);
    assert.match(await page.getAttribute("#input", "placeholder"), /^b\.txt \(626 KB\) is read from the file/);
    await page.waitForFunction(() => document.getElementById("diff").dataset.statesRemoved !== undefined);
    assert.equal(await page.getAttribute("#diff", "data-states-removed"), "12000");
  });

  pageTest("looks for a common word with progress, and cancels the search", async (session) => {
    const { page } = session;
    const big = randomAutomaton(3000, 15000, 17);
    await session.redrawn(() => session.open(big, "a.txt"));
    // B: the same automaton with one acceptance set that no state is in, so
    // that the search has every reachable pair to explore.
    await openB(page, withUnmetSet(big));
    await page.waitForSelector("#cancel-compare:not([hidden])");
    await page.click("#cancel-compare");
    assert.equal(await session.text("intersection"), "The search for a common word was cancelled.");
    assert.equal(await page.isHidden("#cancel-compare"), true);
    // The drawing stays usable.
    const drawn = await session.redrawn(async () => {
      await page.fill("#find", "5");
      await page.press("#find", "Enter");
    });
    assert.ok(drawn.states.includes(5));
  });
});
