import java.io.BufferedReader;
import java.io.File;
import java.io.FileReader;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Scanner;

// Reads the text files named as arguments line by line and prints their
// statistics, then reads numbers from standard input and prints their sum,
// mean and extremes; a file that cannot be read is reported and skipped.
public class LineStats {
    public static void main(String[] args) throws IOException {
        for (String name : args) {
            File file = new File(name);
            System.out.println(file.getName() + ": exists " + file.exists() + ", file " + file.isFile() + ", folder "
                               + file.isDirectory() + (file.isFile() ? ", " + file.length() + " bytes" : ""));
            BufferedReader reader;
            try {
                reader = new BufferedReader(new FileReader(name));
            } catch (IOException e) {
                System.out.println("cannot read: " + e.getMessage());
                continue;
            }
            int lines = 0, words = 0, chars = 0, blank = 0;
            String longest = "";
            try {
                for (String line; (line = reader.readLine()) != null;) {
                    lines++;
                    chars += line.length();
                    String trimmed = line.trim();
                    if (trimmed.isEmpty()) { blank++; continue; }
                    words += trimmed.split("\\s+").length;
                    if (line.length() > longest.length()) longest = line;
                }
            } finally {
                reader.close();
            }
            String base = name.substring(name.lastIndexOf('/') + 1);
            System.out.printf("%s: %d lines (%d blank), %d words, %d characters%n", base, lines, blank, words, chars);
            System.out.println("longest: \"" + longest.trim() + "\"");
        }
        if (args.length > 0) {
            Scanner words = new Scanner(new File(args[0]));
            int count = 0;
            String last = "";
            while (words.hasNext()) { last = words.next(); count++; }
            words.close();
            System.out.println("scanned " + count + " words, the last " + last);
        }
        if (args.length > 3) {
            BufferedReader text = new BufferedReader(new FileReader(args[3]));
            for (String line; (line = text.readLine()) != null;) {
                int letters = 0, upper = 0, lower = 0, digits = 0, blanks = 0, others = 0, words = 0;
                for (int i = 0; i < line.length(); i++) {
                    char c = line.charAt(i);
                    if (Character.isLetter(c) && (i == 0 || !Character.isLetter(line.charAt(i - 1)))) words++;
                    if (Character.isLetter(c)) letters++;
                    else if (Character.isDigit(c)) digits++;
                    else if (Character.isWhitespace(c)) blanks++;
                    else others++;
                    if (Character.isUpperCase(c)) upper++;
                    if (Character.isLowerCase(c)) lower++;
                }
                System.out.println(letters + " letters (" + upper + " capitals, " + lower + " small), " + digits + " digits, "
                                   + blanks + " blanks, " + others + " others");
                System.out.println(line.toUpperCase() + " | " + line.toLowerCase() + " | " + words + " words");
            }
            text.close();
        }
        Scanner in = new Scanner(System.in);
        String title = in.hasNextLine() ? in.nextLine() : "";
        List<Integer> numbers = new ArrayList<Integer>();
        int skipped = 0;
        while (in.hasNext()) {
            if (in.hasNextInt()) numbers.add(in.nextInt());
            else { in.next(); skipped++; }
        }
        in.close();
        long sum = 0;
        int min = Integer.MAX_VALUE, max = Integer.MIN_VALUE;
        for (int n : numbers) {
            sum += n;
            min = Math.min(min, n);
            max = Math.max(max, n);
        }
        System.out.println(title + ": " + numbers.size() + " numbers, " + skipped + " skipped");
        if (!numbers.isEmpty())
            System.out.printf("sum %d, mean %.3f, min %d, max %d%n", sum, (double) sum / numbers.size(), min, max);
    }
}
