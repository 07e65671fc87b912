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
    assert.deepEqual(await wordAnswer(page), { verdict: "A: not accepted (no reachable cycle meets every set)", prefix: null, cycle: null,
                                               b: "", error: "" });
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
      statesAdded: "", statesRemoved: "1 2", statesChanged: "0",
      transitionsAdded: "0->0:&p0!p1", transitionsRemoved: "0->1:p0 0->2:!p0 1->1:t 2->2:p1",
    });
    assert.match(await session.text("diff"), /^From A to B, B adds 1 transition, removes 2 states and 4 transitions and changes the fill or tags of 1 state\./);
    const drawn = await session.redrawn(() => page.click("#show-diff"));
    assert.deepEqual(drawn.states, [0, 1, 2]);
    assert.equal(await edgeStroke(page, "0->0"), "#15803d");
    assert.equal(await edgeStroke(page, "0->1"), "#b91c1c");
    assert.match(await session.text("legend"), /added in B.*removed from A.*changed/);
    // Swapped: B is drawn.
    await page.click("#b-details > summary");
    const swapped = await session.redrawn(() => page.click("#swap"));
    assert.deepEqual(swapped.states, [0]);
    // Each text box holds the other's automaton, A's from its file.
    assert.equal(await page.inputValue("#input-b"), A);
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
    const big = randomAutomaton(3000, 15000, 17).replace(/^(\d+) 0\n/, "$1 1\n");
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

  pageTest("looks for a common word with progress, and cancels the search", async (session) => {
    const { page } = session;
    const big = randomAutomaton(3000, 15000, 17);
    await session.redrawn(() => session.open(big, "a.txt"));
    // B: the same automaton with one acceptance set that no state is in, so
    // that the search has every reachable pair to explore.
    await openB(page, big.replace(/^(\d+) 0\n0 1 /, "$1 1\n0 1 "));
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
