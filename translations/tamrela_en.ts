<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CopyAsMenu</name>
    <message>
        <source>HTML с CSS</source>
        <translation>HTML with CSS</translation>
    </message>
    <message>
        <source>BBCode</source>
        <translation>BBCode</translation>
    </message>
    <message>
        <source>ANSI</source>
        <translation>ANSI</translation>
    </message>
    <message>
        <source>MiniMessage</source>
        <translation>MiniMessage</translation>
    </message>
    <message>
        <source>MiniMessage с &lt;gradient&gt;</source>
        <translation>MiniMessage with &lt;gradient&gt;</translation>
    </message>
    <message>
        <source>&amp;&amp;#RRGGBB</source>
        <translation>&amp;&amp;#RRGGBB</translation>
    </message>
    <message>
        <source>&amp;&amp;x&amp;&amp;R&amp;&amp;R&amp;&amp;G&amp;&amp;G&amp;&amp;B&amp;&amp;B</source>
        <translation>&amp;&amp;x&amp;&amp;R&amp;&amp;R&amp;&amp;G&amp;&amp;G&amp;&amp;B&amp;&amp;B</translation>
    </message>
    <message>
        <source>§x§R§R§G§G§B§B</source>
        <translation>§x§R§R§G§G§B§B</translation>
    </message>
    <message>
        <source>JSON для /tellraw</source>
        <translation>JSON for /tellraw</translation>
    </message>
    <message>
        <source>§c (16 цветов игры)</source>
        <translation>§c (the game&apos;s 16 colours)</translation>
    </message>
    <message>
        <source>Unity / TextMeshPro</source>
        <translation>Unity / TextMeshPro</translation>
    </message>
    <message>
        <source>Pango</source>
        <translation>Pango</translation>
    </message>
    <message>
        <source>IRC (99 цветов mIRC)</source>
        <translation>IRC (mIRC&apos;s 99 colours)</translation>
    </message>
    <message>
        <source>LaTeX (xcolor)</source>
        <translation>LaTeX (xcolor)</translation>
    </message>
    <message>
        <source>Terraria [c/RRGGBB:]</source>
        <translation>Terraria [c/RRGGBB:]</translation>
    </message>
    <message>
        <source>tmux (строка состояния)</source>
        <translation>tmux (status line)</translation>
    </message>
    <message>
        <source>Discord (блок ansi)</source>
        <translation>Discord (ansi block)</translation>
    </message>
    <message>
        <source>Копировать как</source>
        <translation>Copy as</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Тамрела</source>
        <translation>Tamrela</translation>
    </message>
    <message>
        <source>%1 цвета</source>
        <translation>%1 colours</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Тамрела %1</source>
        <translation>Tamrela %1</translation>
    </message>
    <message>
        <source>Вид тамрелы</source>
        <translation>Tamrela style</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Занести выделенный в окошке текст в строку ниже</source>
        <translation>Add the text selected in the box to the line below</translation>
    </message>
    <message>
        <source>Курсив</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Жирный</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Здесь можно оставить &quot;заготовки&quot; для быстрого заноса на трансформацию</source>
        <translation>Keep ready-made &quot;snippets&quot; here to put them quickly into the transformation</translation>
    </message>
    <message>
        <source>Привет всем!
С днём рождения!
Тамрела радует глаз</source>
        <translation>Hello everyone!
Happy birthday!
Tamrela pleases the eye</translation>
    </message>
    <message>
        <source>Хаос</source>
        <translation>Chaos</translation>
    </message>
    <message>
        <source>Тёмная</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Светлая</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Бледная</source>
        <translation>Pale</translation>
    </message>
    <message>
        <source>текст должен быть от %1 символов</source>
        <translation>the text must be at least %1 characters long</translation>
    </message>
    <message>
        <source>Ограничение</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Максимальное количество промежуточных цветов при переливе</source>
        <translation>The largest number of intermediate colours in a transition</translation>
    </message>
    <message>
        <source>Трансформация</source>
        <translation>Transformation</translation>
    </message>
    <message>
        <source>HTML код...</source>
        <translation>HTML code...</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Стереть</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>Перевести</source>
        <translation>Transform</translation>
    </message>
    <message>
        <source>Трансформированный текст заносится сразу в буфер обмена</source>
        <translation>The transformed text goes straight to the clipboard</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Закрыть...</source>
        <translation>Close...</translation>
    </message>
    <message>
        <source>Просмотр недоступен: веб-движок не запускается</source>
        <translation>No preview: the web engine does not start</translation>
    </message>
    <message>
        <source>Вас приветствует создатель Тамрелы</source>
        <translation>Welcome from the maker of Tamrela</translation>
    </message>
    <message>
        <source>трансформация произведена успешно</source>
        <translation>transformation done successfully</translation>
    </message>
    <message>
        <source>пожайлуста введите больше символов (&gt;=%1)</source>
        <translation>please enter more characters (&gt;=%1)</translation>
    </message>
</context>
</TS>
